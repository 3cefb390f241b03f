/*
 * Checks the headless platform with no real window or wall clock. A script text becomes options
 * through WithScript, the platform is built from them, and Drain then steps virtual time and
 * collects the input due at each step. The later tests leave input aside: message boxes are judged
 * by their answers and the log they write, and presented frames by the window pixels and a
 * screenshot read back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/PngFile.h"

namespace sce {
namespace {

// A script that does not parse marks the test failed but does not stop it; the platform then runs
// with the default, unscripted input.
HeadlessOptions WithScript(const char* text, int64_t until = -1, uint32_t step = 1) {
  HeadlessOptions o;
  std::string error;
  auto s = InputScript::Parse(text, error);
  EXPECT_TRUE(s) << error;
  if (s) o.input = *s;
  o.untilMs = until;
  o.stepMs = step;
  return o;
}

// The nth call sees virtual time (n - 1) * step, so the number of drains in a test decides which
// scripted events it can see.
std::vector<Event> Drain(HeadlessPlatform& p) {
  p.BeginPump();
  std::vector<Event> out;
  Event e;
  while (p.PollEvent(e)) out.push_back(e);
  return out;
}

TEST(HeadlessPlatform, VirtualClockStepsPerDrainAndSleeps) {
  HeadlessPlatform p(WithScript("", -1, 5));
  EXPECT_EQ(p.TimeGetTime(), HeadlessPlatform::kClockStart);
  EXPECT_NE(p.TimeGetTime(), 0u);
  Drain(p);  // the first drain is at virtual time 0
  EXPECT_EQ(p.Elapsed(), 0u);
  Drain(p);
  Drain(p);
  EXPECT_EQ(p.Elapsed(), 10u);
  // Sleep adds its own milliseconds without a drain: 0 + 5 + 5 from the drains, then 4, gives 14.
  p.Sleep(4);
  EXPECT_EQ(p.Elapsed(), 14u);
}

TEST(HeadlessPlatform, EventsArriveAtTheirTimeAndUntilQuits) {
  // With a step of 1 the six drains up to the quit stand at t = 0 to 5, and until = 5 falls on the
  // sixth.
  HeadlessPlatform p(WithScript("at 2 click 10 20\nat 3 down 5 6\nat 4 key SPACE\nat 4 dumpvars v.txt\n", 5));
  Drain(p);
  EXPECT_TRUE(Drain(p).empty());  // t = 1
  auto t2 = Drain(p);
  ASSERT_EQ(t2.size(), 3u);
  EXPECT_EQ(t2[0].type, Event::Type::MouseMove);
  EXPECT_EQ(t2[1].type, Event::Type::LButtonDown);
  EXPECT_EQ(t2[2].type, Event::Type::LButtonUp);
  EXPECT_EQ(t2[2].x, 10);
  EXPECT_EQ(t2[2].y, 20);
  EXPECT_FALSE(p.IsKeyDown(vk::kLButton));  // a click releases the button
  Drain(p);                                 // t = 3: down
  EXPECT_TRUE(p.IsKeyDown(vk::kLButton));
  auto t4 = Drain(p);
  ASSERT_EQ(t4.size(), 2u);
  EXPECT_EQ(t4[0].key, vk::kSpace);
  EXPECT_EQ(t4[1].type, Event::Type::DumpVars);
  EXPECT_EQ(t4[1].text, "v.txt");
  auto t5 = Drain(p);
  ASSERT_EQ(t5.size(), 1u);
  EXPECT_EQ(t5[0].type, Event::Type::Quit);
  EXPECT_TRUE(Drain(p).empty());  // quit is sent once
}

TEST(HeadlessPlatform, MessageBoxesAnswerFromTheScriptAndAreLogged) {
  auto log = std::filesystem::temp_directory_path() / ("sce_box_" + std::to_string(::getpid()) + ".log");
  {
    HeadlessPlatform p(WithScript("answer no\n"));
    ASSERT_TRUE(p.Diag().OpenLog(log.string()));
    p.CreateMainWindow("sce");
    // The script holds one answer, so this box uses it up and the next question falls back to Yes.
    EXPECT_EQ(p.MessageBox("Q", "\x8F\x49\x97\xB9?", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::No);
    EXPECT_EQ(p.MessageBox("Q", "again\nline", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::Yes);
    EXPECT_EQ(p.MessageBox("Error", "x", MessageBoxKind::Error), MessageBoxAnswer::Ok);
  }
  std::ifstream in(log);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  // Captions and texts go in as Shift-JIS and are logged as UTF-8; a line break is written as
  // backslash and n, keeping one box to one line.
  EXPECT_EQ(all, "box\tQ\t終了?\tno\nbox\tQ\tagain\\nline\tyes\nbox\tError\tx\tok\n");
  std::filesystem::remove(log);
}

TEST(HeadlessPlatform, PresentDrawsTheBackBufferAtItsPlacement) {
  HeadlessPlatform p(WithScript(""));
  // A 800 x 600 back buffer, bottom-up rows: make the top row red and everything else grey.
  std::vector<uint8_t> back(800 * 600 * 4, 0x80);
  // Row 599 is the top of the picture because rows run bottom-up. Bytes are blue, green, red, so
  // 0, 0, 0xFF reads back as 0xFF0000.
  uint8_t* top = back.data() + size_t(599) * 800 * 4;
  for (int x = 0; x < 800; ++x) {
    top[x * 4] = 0;
    top[x * 4 + 1] = 0;
    top[x * 4 + 2] = 0xFF;
  }
  FrameView view{back.data(), 800, 600};
  p.Present(view, {0, 0, 800, 600}, {0, 0, 800, 600});
  EXPECT_EQ((p.WindowPixels()[0] & 0xFFFFFF), 0xFF0000u);
  EXPECT_EQ((p.WindowPixels()[800 * 1] & 0xFFFFFF), 0x808080u);
  // Shaken down by 10: the strip above is black, the red row moves to y = 10.
  p.Present(view, {0, 10, 800, 610}, {0, 0, 800, 600});
  EXPECT_EQ((p.WindowPixels()[0] & 0xFFFFFF), 0u);
  EXPECT_EQ((p.WindowPixels()[800 * 9 + 5] & 0xFFFFFF), 0u);
  EXPECT_EQ((p.WindowPixels()[800 * 10 + 5] & 0xFFFFFF), 0xFF0000u);
  // Only the invalidated region changes.
  p.Present(view, {0, 0, 800, 600}, {0, 0, 10, 10});
  EXPECT_EQ((p.WindowPixels()[5] & 0xFFFFFF), 0xFF0000u);
  // Pixel 20 lies outside the 10 x 10 region and keeps the black of the shaken frame, while pixel
  // 5 is red again.
  EXPECT_EQ((p.WindowPixels()[20] & 0xFFFFFF), 0u);

  auto png = std::filesystem::temp_directory_path() / ("sce_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(p.WriteScreenshot(png.string()));
  std::vector<uint32_t> read;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngRgb(png.string(), read, w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  std::vector<uint32_t> shown = p.WindowPixels();
  for (auto& v : shown) v &= 0xFFFFFF;
  EXPECT_EQ(read, shown);
  std::filesystem::remove(png);
}

}  // namespace
}  // namespace sce
