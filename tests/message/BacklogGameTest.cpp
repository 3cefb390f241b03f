// The backlog in a fixture game run by the headless binary: messages clicked
// through, the page opened with Page Up, its rows in a screenshot, a scroll,
// and a voice replayed by a click on its message.
#include <gtest/gtest.h>

#include "message/MessageGame.h"

namespace sce::test {
namespace {

class BacklogGame : public MessageGame {
 protected:
  template <class Test>
  int Count(const std::string& shot, int left, int top, int right, int bottom, Test test) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += test(Pixel(shot, x, y)) ? 1 : 0;
    return n;
  }
  static bool White(uint32_t p) { return (p & 0xF0F0F0) == 0xF0F0F0; }
  // Light blue (224, 224, 255), antialiased.
  static bool Bluish(uint32_t p) { return (p & 0xFF) > 0xF0 && (p >> 16) > 0xC8 && (p >> 16) < 0xF0; }
};

TEST_F(BacklogGame, PageUpShowsTheRowsScrollsAndReplaysAVoice) {
  WriteVoice("ogg/v/aoi_001.wav", 300);
  WriteGame(
      "Title(){\n"
      "  SetPageConst(2);\n"
      "  $i = 0;\n"
      "  while($i < 25){\n"
      "    Print(line$i);\n"
      "    $i += 1;\n"
      "  }\n"
      "  Print(voiced/nsecond,./ogg/v/aoi_001.wav);\n"
      "  Print(last);\n"
      "  Wait(100000);\n"
      "}\n",
      "SetSysParam($Print_wait, 0);\n");
  FileSystem fs;
  const std::string g = Game();
  WritePicture(fs, g + "/gfb/system/bak_base.gfb", 800, 600, 0x000080, 128);
  WritePicture(fs, g + "/gfb/system/bak_bar01.gfb", 20, 30, 0xC0C0C0);
  for (int b = 1; b <= 4; ++b)
    for (int s = 1; s <= 3; ++s)
      WritePicture(fs, g + "/gfb/system/bak_0" + std::to_string(b) + "0" + std::to_string(s) + ".gfb", 20, 24,
              0x202020u * s);
  // One click ends each of the first 26 messages; the last one waits.
  std::string in;
  for (int k = 0; k < 26; ++k) in += "at " + std::to_string(100 + 50 * k) + " click 400 300\n";
  in += "at 1800 key PRIOR\n" + Shot(2000, "page") + "at 2050 move 300 100\nat 2100 click 300 100\n" +
        "at 2500 key PRIOR\n" + Shot(2600, "scrolled");
  Run(in, 2800, "run", true);
  // 25 one-line messages, one of two lines and the last: 55 rows, the bar at 55 - 8,
  // so rows 47..54 show: the voiced lines are rows 3 and 4 of the area.
  EXPECT_GT(Count("page", 175, 42, 750, 66, White), 20) << "line24";
  EXPECT_GT(Count("page", 175, 90, 750, 138, Bluish), 40) << "the voiced message";
  EXPECT_GT(Count("page", 175, 162, 750, 186, White), 20) << "the last message";
  EXPECT_EQ(Count("page", 175, 186, 750, 474, White), 0) << "nothing below";
  // One row back: everything moves down by 24 pixels.
  EXPECT_EQ(Count("scrolled", 175, 90, 750, 114, Bluish), 0);
  EXPECT_GT(Count("scrolled", 175, 114, 750, 162, Bluish), 40);
  EXPECT_GT(Count("scrolled", 175, 186, 750, 210, White), 20);
  // The voice played with its message and again only after the click on it.
  EXPECT_TRUE(Audible("run", 1300, 1700));
  EXPECT_FALSE(Audible("run", 1900, 2090));
  EXPECT_TRUE(Audible("run", 2110, 2300));
  EXPECT_EQ(LogLines("box\t"), 0) << log_;
}

}  // namespace
}  // namespace sce::test
