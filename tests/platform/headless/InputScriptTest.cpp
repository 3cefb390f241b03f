/*
 * Checks the parser that turns script text into timed events and separate lists of answers, texts
 * and faces. One test runs a script with the whole vocabulary, one pairs faulty lines with their
 * exact messages, and one covers the key name lookup that key events depend on.
 */
#include <gtest/gtest.h>

#include "platform/headless/InputScript.h"

namespace sce {
namespace {

using K = ScriptedEvent::Kind;

TEST(InputScript, ParsesEveryEvent) {
  const char* text =
      "# a comment\n"
      "\n"
      "at 100 move 10 20\n"
      "at 200 down 1 2\n"
      "at 250 up 3 4   # trailing comment\n"
      "at 300 click 5 6\n"
      "at 310 rclick\n"
      "at 320 key RETURN\n"
      "at 321 key f12\n"
      "at 322 key a\n"
      "at 323 key 65\n"
      "at 330 wheel -1\n"
      "at 331 wheel +1\n"
      "at 340 ctrl down\n"
      "at 341 ctrl up\n"
      "at 350 screenshot out/shot 1.png\n"
      "at 360 dumpvars vars.txt\n"
      "at 90 quit\n"
      "answer no\n"
      "answer YES\n"
      "text なまえ # kept\n"
      "face ＭＳ 明朝\n";
  std::string error;
  auto s = InputScript::Parse(text, error);
  ASSERT_TRUE(s) << error;
  // Sixteen "at" lines give sixteen events; the quit at 90 is written last but sorts first, so the
  // others sit one place after their order in the script.
  ASSERT_EQ(s->events.size(), 16u);
  EXPECT_EQ(s->events[0].kind, K::Quit);  // sorted by time
  EXPECT_EQ(s->events[0].atMs, 90u);
  EXPECT_EQ(s->events[1].kind, K::Move);
  EXPECT_EQ(s->events[1].x, 10);
  EXPECT_EQ(s->events[1].y, 20);
  EXPECT_EQ(s->events[3].kind, K::Up);
  EXPECT_EQ(s->events[3].x, 3);
  EXPECT_EQ(s->events[6].value, 13);
  EXPECT_EQ(s->events[7].value, 123);
  // Key names ignore case: f12 is 112 + 11 = 123, and the letter a gives the same code as the
  // number 65 below.
  EXPECT_EQ(s->events[8].value, 'A');
  EXPECT_EQ(s->events[9].value, 65);
  EXPECT_EQ(s->events[10].value, -1);
  EXPECT_EQ(s->events[11].value, 1);
  EXPECT_EQ(s->events[12].kind, K::CtrlDown);
  // The path may contain spaces, so it is not cut at the first one.
  EXPECT_EQ(s->events[14].path, "out/shot 1.png");
  EXPECT_EQ(s->events[15].kind, K::DumpVars);
  ASSERT_EQ(s->answers.size(), 2u);
  EXPECT_FALSE(s->answers[0]);
  EXPECT_TRUE(s->answers[1]);
  ASSERT_EQ(s->texts.size(), 1u);
  // Unlike in the "up" line above, a # here belongs to the text and starts no comment.
  EXPECT_EQ(s->texts[0], "なまえ # kept");
  EXPECT_EQ(s->faces.at(0), "ＭＳ 明朝");
}

TEST(InputScript, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"at 1 move 1\n", "1: move needs X Y"},
      {"\n\nat x click 1 1\n", "3: 'at' needs a time in milliseconds"},
      {"at -5 click 1 1\n", "1: 'at' needs a time in milliseconds"},
      {"at 1 key NOSUCHKEY\n", "1: unknown key 'NOSUCHKEY'"},
      {"at 1 wheel 2\n", "1: wheel needs +1 or -1"},
      {"at 1 jump\n", "1: unknown event 'JUMP'"},
      {"answer maybe\n", "1: answer must be yes or no"},
      {"click 1 1\n", "1: expected 'at MS EVENT', 'answer', 'text' or 'face', got 'CLICK'"},
      {"at 1 screenshot\n", "1: screenshot needs a path"},
      {"at 1 click 1 1 1\n", "1: click needs X Y"},
      {"at 1 ctrl sideways\n", "1: ctrl needs down or up"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputScript, KeyNames) {
  struct Case {
    const char* name;
    int code;
  };
  // A single digit names the key with that character, so "7" is 55 and not 7, while longer numbers
  // are codes up to 255. F1 is 112 and F11 is 112 + 10 = 122. An empty or unknown name gives -1.
  const Case cases[] = {{"RETURN", 13}, {"escape", 27}, {"SPACE", 32}, {"PRIOR", 33}, {"NEXT", 34},
                        {"LEFT", 37},   {"F1", 112},    {"F11", 122},  {"z", 'Z'},    {"7", '7'},
                        {"255", 255},   {"256", -1},    {"F25", -1},   {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromName(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace sce
