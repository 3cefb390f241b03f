// The in-window text and face dialogs driven by keys, typed text and the mouse.
#include <gtest/gtest.h>

#include "FakeWindow.h"
#include "platform/InWindowDialog.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

// Each test queues a script of events on a fake window, runs one blocking dialog call that
// consumes them, then checks the returned answer and the caller's string. A script must end in an
// event that closes the dialog, since a wait on an empty queue makes the fake window supply a
// Close. Where a click needs coordinates, an earlier run ended by Escape provides them through
// LastLayout.
Event Key(int k) { return {Event::Type::KeyDown, k}; }
Event Typed(const std::string& utf8, Event::Type type = Event::Type::TextInput) {
  Event e;
  e.type = type;
  e.text = utf8;
  return e;
}
Event Mouse(Event::Type t, int x, int y) { return {t, 0, x, y}; }

// Checks text input is on while the dialog reads events.
class TypingWindow : public FakeWindow {
 public:
  // The check comes before the base call, which pops the event. Polls of an empty queue are
  // ignored, and the flag stays set once one event has been read with text input off.
  bool PollEvent(Event& out) override {
    if (!events.empty() && !textInput) offWhileOpen = true;
    return FakeWindow::PollEvent(out);
  }
  bool offWhileOpen = false;
};

TextDialogRequest CommentRequest() {
  TextDialogRequest request;
  request.captionSjis = Utf8ToSjis("セーブ");
  request.linesSjis = {Utf8ToSjis("01番にセーブしますか？")};
  request.okLabelSjis = Utf8ToSjis("はい");
  request.cancelLabelSjis = Utf8ToSjis("ｷｬﾝｾﾙ");
  // The limit counts Shift_JIS bytes, not characters: 初 takes 2 and あい takes 4, which fills the
  // field, so in the second case う, え and even the one-byte x are refused.
  request.maxBytes = 6;
  return request;
}

TEST(InWindowDialogTest, TypingEditingAndAnswers) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    bool confirmed;
    const char* text;  // UTF-8, what the caller holds afterwards
  } cases[] = {
      {"typed after the initial text and confirmed", {Typed("あい"), Key(vk::kReturn)}, true, "初あい"},
      {"the field stops at its limit", {Typed("あいうえ"), Typed("x"), Key(vk::kReturn)}, true, "初あい"},
      {"backspace drops a whole character",
       {Typed("あa"), Key(vk::kBack), Key(vk::kBack), Key(vk::kReturn)},
       true,
       "初"},
      {"composition is not typed, Enter then belongs to it",
       {Typed("か", Event::Type::TextEditing), Key(vk::kReturn), Typed("火"), Key(vk::kReturn)},
       true,
       "初火"},
      {"escape cancels", {Typed("あい"), Key(vk::kEscape)}, false, "初"},
      {"closing the window cancels", {Typed("あい"), {Event::Type::Close}}, false, "初"},
  };
  for (const auto& c : cases) {
    TypingWindow window;
    InWindowDialog dialog(window, {});
    for (const auto& e : c.events) window.events.push_back(e);
    // The field starts with this text, and a cancelled dialog must leave it untouched, so the
    // cancel cases expect 初 although あい was typed.
    std::string text = Utf8ToSjis("初");
    EXPECT_EQ(dialog.EditText(CommentRequest(), text), c.confirmed) << c.name;
    EXPECT_EQ(SjisToUtf8(text), c.text) << c.name;
    EXPECT_FALSE(window.offWhileOpen) << c.name;
    EXPECT_FALSE(window.textInput) << c.name << ": text input must be off after the dialog";
  }
}

TEST(InWindowDialogTest, ButtonsAnswerByMouseAndNameEntryCannotBeCancelled) {
  // Find the buttons first: layout does not depend on the answer.
  FakeWindow probe;
  InWindowDialog layoutDialog(probe, {});
  std::string t;
  probe.events.push_back(Key(vk::kEscape));
  layoutDialog.EditText(CommentRequest(), t);
  auto buttons = layoutDialog.LastLayout().buttons;
  ASSERT_EQ(buttons.size(), 2u);

  // Button 0 confirms and button 1 cancels. Text is typed before either click, so the cancel round
  // also shows that the typed え is dropped.
  for (int b = 0; b < 2; ++b) {
    FakeWindow window;
    InWindowDialog dialog(window, {});
    window.events.push_back(Typed("え"));
    window.events.push_back(Mouse(Event::Type::LButtonDown, buttons[b].left + 3, buttons[b].top + 3));
    window.events.push_back(Mouse(Event::Type::LButtonUp, buttons[b].left + 3, buttons[b].top + 3));
    std::string text;
    EXPECT_EQ(dialog.EditText(CommentRequest(), text), b == 0);
    EXPECT_EQ(SjisToUtf8(text), b == 0 ? "え" : "");
  }

  TextDialogRequest name;
  name.maxBytes = 20;
  FakeWindow window;
  InWindowDialog dialog(window, {});
  // Escape and Close come first: if either one ended the dialog, EditText would return false
  // before 名 was read.
  window.events = {Key(vk::kEscape), {Event::Type::Close}, Typed("名"), Key(vk::kReturn)};
  std::string text;
  EXPECT_TRUE(dialog.EditText(name, text));
  EXPECT_EQ(SjisToUtf8(text), "名");
  EXPECT_EQ(dialog.LastLayout().buttons.size(), 1u);
}

TEST(InWindowDialogTest, FaceChooserPicksKeepsOrCancels) {
  const std::vector<std::string> faces = {"IPAGothic", "IPAMincho", "Noto Sans Mono CJK JP"};
  struct Case {
    std::vector<Event> events;
    bool chosen;
    const char* face;
  } cases[] = {
      {{Key(vk::kReturn)}, true, "IPAMincho"},  // starts on the current face
      {{Key(vk::kDown), Key(vk::kReturn)}, true, "Noto Sans Mono CJK JP"},
      {{Key(vk::kDown), Key(vk::kDown), Key(vk::kUp), Key(vk::kUp), Key(vk::kUp), Key(vk::kReturn)}, true, "IPAGothic"},
      {{Key(vk::kDown), Key(vk::kEscape)}, false, "IPAMincho"},
  };
  // Each round starts on the middle face, so a move in either direction is visible. In the Escape
  // case, Down has moved the selection but the caller's face must stay as it was.
  for (const auto& c : cases) {
    FakeWindow window;
    InWindowDialog dialog(window, {});
    for (const auto& e : c.events) window.events.push_back(e);
    std::string face = "IPAMincho";
    EXPECT_EQ(dialog.ChooseFace(faces, face), c.chosen);
    EXPECT_EQ(face, c.face);
  }
  // A click on a row selects it.
  FakeWindow window;
  InWindowDialog dialog(window, {});
  window.events.push_back(Key(vk::kEscape));
  std::string face;
  dialog.ChooseFace(faces, face);
  // Index 2 is the third row, matching the last entry of faces.
  Rect row = dialog.LastLayout().rows.at(2);
  // The click only selects the row, so Return is still needed to confirm it.
  window.events = {Mouse(Event::Type::LButtonDown, row.left + 2, row.top + 2), Key(vk::kReturn)};
  EXPECT_TRUE(dialog.ChooseFace(faces, face));
  EXPECT_EQ(face, "Noto Sans Mono CJK JP");
}

}  // namespace
}  // namespace sce
