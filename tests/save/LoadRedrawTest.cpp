// What a load brings back on screen and in the mix, seen from outside: a
// quick save taken in one run of the headless binary while a joined message
// chain is shown, loaded in the next run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/image/Gfb.h"
#include "message/MessageGame.h"
#include "platform/FileSystem.h"

namespace sce::test {
namespace {

class LoadRedraw : public MessageGame {
 protected:
  // The rule picture of the load's transition, a plain grey one.
  void WriteLoadRule() {
    CGfb rule;
    rule.compressionFlag = 0;
    ASSERT_TRUE(rule.Create(800, 600));
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) rule.SetPixel(x, y, 0xFF808080);
    FileSystem fs;
    fs.CreateDirectories(Game() + "/gfb/bg");
    ASSERT_EQ(rule.Save(fs, Game() + "/gfb/bg/round02.gfb"), 1);
  }
};

// The scene, first in the script of both runs, so that the saved script
// position means the same statement in the second run.
constexpr const char* kChain =
    "Chain(){\n"
    "  SetPageConst(2);\n"
    "  PlayBgm(./ogg/bgm/theme.wav, 0);\n"
    "  Print(ABCDEFGHIJ/j);\n"
    "  Print(KLMNOPQRST);\n"
    "  Print(UVWXYZ);\n"
    "  Wait(100000);\n"
    "}\n";
constexpr const char* kMusicOn = "SetSysParam($sys_bgm, 1);\nSetSysParam($sys_bgmvol, 10000);\n";

TEST_F(LoadRedraw, AChainSavedMidwayIsDrawnAgainAndItsMusicPlays) {
  // The first run: the music, then a chain of two messages (the first ends
  // with the join escape, the second goes on beside it); the quick save is
  // taken while the second waits.
  WriteGame(std::string(kChain) + "Title(){\n  call(Chain);\n}\n", kMusicOn);
  WriteVoice("ogg/bgm/theme.wav", 3000);
  WriteLoadRule();
  Run("at 1500 click 700 300\n" + Shot(3000, "saved") + "at 3200 key S\nat 3600 quit\n", 5000, "first");
  ASSERT_TRUE(std::filesystem::exists(Game() + "/dat/saveq.dat")) << log_;
  // Both halves of the chain are on screen: the first from the window's
  // text origin, the second to its right.
  ASSERT_GT(TextPixels("saved", 40, 470, 160, 500), 100);
  ASSERT_GT(TextPixels("saved", 160, 470, 280, 500), 100);

  // The second run starts silent, waits a second and loads the quick save.
  WriteGame(std::string(kChain) + "Title(){\n  Wait(1000);\n  QuickLoad();\n  $never = 1;\n}\n", kMusicOn);
  std::filesystem::remove(Game() + "/dat/game.dat");
  Run(Shot(3000, "loaded"), 3500, "second", true);
  EXPECT_EQ(Value(vars_, "$never"), "<none>");

  // The whole chain is drawn again where it was, now in the colour of text
  // read before: the same pixels carry text. Elsewhere the screens agree; the
  // load ends in a rule transition whose last step leaves a changed channel
  // one level short.
  const std::vector<uint32_t>& before = Pixels("saved");
  const std::vector<uint32_t>& after = Pixels("loaded");
  ASSERT_EQ(before.size(), after.size());
  // How far a pixel's red is from the window's: white and the read colour
  // both have a full red, so glyph coverage shows alike in either.
  auto ink = [](uint32_t p) { return std::abs(int(p >> 16 & 0xFF) - int(kFrameShown >> 16 & 0xFF)); };
  int textMoved = 0, differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const size_t i = size_t(y) * 800 + x;
      if (x >= 40 && x < 280 && y >= 470 && y < 500) {
        // Ink on one screen where the other has none at all.
        textMoved += (ink(before[i]) > 40 && ink(after[i]) <= 1) || (ink(after[i]) > 40 && ink(before[i]) <= 1);
        continue;
      }
      for (int shift = 0; shift < 24; shift += 8)
        differing += std::abs(int(before[i] >> shift & 0xFF) - int(after[i] >> shift & 0xFF)) > 1;
    }
  EXPECT_EQ(textMoved, 0);
  EXPECT_EQ(differing, 0) << log_;
  EXPECT_NE(Pixel("loaded", 45, 473), Pixel("saved", 45, 473)) << "the chain is read text now";

  // Silence before the load; the saved music after it.
  EXPECT_FALSE(Audible("second", 0, 900));
  EXPECT_TRUE(Audible("second", 2000, 3000));
}

}  // namespace
}  // namespace sce::test
