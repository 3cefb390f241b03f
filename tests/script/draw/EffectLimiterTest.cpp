// The player's flash and shake limiter on the headless binary: a white Flash
// stays a soft brightening in every screenshot, and a Shake moves the picture
// by a few pixels; without the setting the same scene flashes and shakes in full.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/FileSystem.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

constexpr uint32_t kRoom = 0x204060;
constexpr int kFlashShots = 15, kShakeShots = 16;

class EffectLimiter : public ::testing::Test {
 protected:
  // The scene: the room, a 600 ms white flash from about 0 ms, then Shake(2)
  // from about 600 ms to 1240 ms. Screenshots every 40 ms through both.
  void Run(bool limited) {
    FileSystem fs;
    const std::string g = dir_ / "game";
    WriteText(g + "/system.sce", "SetSysParam($sys_scriptfolder, ./scr);\nSetSysParam($sys_dispeff, 1);\n");
    WriteText(g + "/scr/main.sce",
              "Title(){\n  Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0);\n  Flash(600, 0xFFFFFF);\n  Shake(2);\n"
              "  Wait(100000);\n}\n");
    WriteScenePictures(fs, g, {.room = kRoom});
    std::string input;
    for (int i = 0; i < kFlashShots; ++i) input += shots_.At(20 + 40 * i, "flash" + std::to_string(i));
    for (int i = 0; i < kShakeShots; ++i) input += shots_.At(620 + 40 * i, "shake" + std::to_string(i));
    WriteText(dir_ / "input.txt", input);
    WriteText(dir_ / "settings.toml", std::string("[accessibility]\nlimit_flashes = ") + (limited ? "true" : "false"));
    auto r = RunProgram({SceBinary(), "--headless", "--game", g, "--input", dir_ / "input.txt", "--until", "1400",
                         "--settings", dir_ / "settings.toml"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    shots_.Clear();
  }
  // The brightest channel value of a flash screenshot, over the room's own.
  int FlashRise(int i) {
    int rise = 0;
    for (uint32_t p : shots_.Pixels("flash" + std::to_string(i))) {
      for (int sh : {0, 8, 16}) rise = std::max(rise, int((p >> sh) & 0xFF) - int((kRoom >> sh) & 0xFF));
    }
    return rise;
  }
  // How far the picture lies from its place: the widest black band at an edge.
  int Displacement(int i) {
    const std::string name = "shake" + std::to_string(i);
    int band = 0;
    for (int d = 0; d < 100; ++d) {
      bool black = shots_.Pixel(name, d, 300) == 0 || shots_.Pixel(name, 799 - d, 300) == 0 ||
                   shots_.Pixel(name, 400, d) == 0 || shots_.Pixel(name, 400, 599 - d) == 0;
      if (!black) break;
      band = d + 1;
    }
    return band;
  }

  TempDir dir_{"limiter"};
  Screenshots shots_{dir_.path().string()};
};

TEST_F(EffectLimiter, FlashAndShakeStayWithinTheirCaps) {
  struct Case {
    bool limited;
    int maxRiseAtMost, maxRiseAtLeast;   // over all flash screenshots
    int displacementAtMost, displacementAtLeast;
  };
  const Case cases[] = {
      {true, 48, 20, 6, 2},      // a soft fade, a small shake
      {false, 255, 150, 60, 40},  // the game's own effects
  };
  for (const Case& c : cases) {
    Run(c.limited);
    int maxRise = 0, maxShift = 0;
    for (int i = 0; i < kFlashShots; ++i) maxRise = std::max(maxRise, FlashRise(i));
    for (int i = 0; i < kShakeShots; ++i) maxShift = std::max(maxShift, Displacement(i));
    EXPECT_LE(maxRise, c.maxRiseAtMost) << "limited " << c.limited;
    EXPECT_GE(maxRise, c.maxRiseAtLeast) << "limited " << c.limited << ": the flash must still be seen";
    EXPECT_LE(maxShift, c.displacementAtMost) << "limited " << c.limited;
    EXPECT_GE(maxShift, c.displacementAtLeast) << "limited " << c.limited << ": the shake must still be seen";
  }
  // Afterwards the room is as it was.
  EXPECT_EQ(shots_.Pixel("shake" + std::to_string(kShakeShots - 1), 400, 300), kRoom);
}

}  // namespace
}  // namespace sce::test
