// The player's text size on the headless binary (--settings with
// [accessibility] text_scale): the message's glyphs grow, and a line that no
// longer fits wraps inside the message window instead of running off it.
#include "message/MessageGame.h"

namespace sce::test {
namespace {

class TextScaleGame : public MessageGame {
 protected:
  struct Extent {
    int top = -1, bottom = -1, right = -1;
  };
  // Where the text lies in the message window of a screenshot.
  Extent TextExtent(const std::string& shot) {
    Extent e;
    for (int y = kFrameTop; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        // the click-wait mark and the window's buttons aside
        if (Pixel(shot, x, y) != kFrameShown && !(x >= 690 && y >= 550) && x < 747) {
          if (e.top < 0) e.top = y;
          e.bottom = y;
          e.right = std::max(e.right, x);
        }
    return e;
  }
  void RunScaled(const std::string& scale, const std::string& tag) {
    WriteText(dir_ / (tag + ".toml"), "[accessibility]\ntext_scale = " + scale + "\n");
    Run(Shot(2500, tag), 2600, tag, false, {"--settings", dir_ / (tag + ".toml")});
  }
};

TEST_F(TextScaleGame, LargerTextWrapsInsideTheMessageWindow) {
  // Thirty characters: 720 pixels at 24, one line inside the window's 40 .. 760.
  WriteGame(
      "Title(){\n"
      "  Print(あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ);\n"
      "  Wait(100000);\n"
      "}\n");
  RunScaled("1.0", "own");
  RunScaled("1.5", "large");
  const Extent own = TextExtent("own"), large = TextExtent("large");
  ASSERT_GE(own.top, 0);
  ASSERT_GE(large.top, 0);
  EXPECT_LT(own.bottom - own.top, 30) << "one line at the game's size";
  EXPECT_GT(own.right, 700);
  // Two lines of 36 (ink from the first top to the second baseline), wrapped before the window's buttons.
  EXPECT_GT(large.bottom - large.top, 36 + 24);
  EXPECT_LT(large.right, 744);
  EXPECT_LT(large.bottom, 600);
}

}  // namespace
}  // namespace sce::test
