// The real window's sound: the sce binary with SDL's off-screen video and its
// disk audio driver (which consumes the device's output in real time and
// writes it to a file) plays looping music while the script keeps the main
// loop busy. The music must come out without a gap or a jump.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "SoundFixtures.h"
#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

TEST(SdlAudio, MusicPlaysWithoutGapsWhileTheGameRuns) {
  test::TempDir dir("snd_sdl");
  std::string game = dir / "game";
  test::WriteText(game + "/system.sce",
                  "SetSysParam($sys_scriptfolder,./sce);\nSetSysParam($sys_bgm,1);\nSetSysParam($sys_bgmvol,10000);\n");
  test::WriteText(game + "/sce/start.sce", "$n = 0;\nTitle(){\nPlayBgm(./ogg/bgm/a.ogg, 0);\nwhile(1){ $n += 1; }\n}\n");
  // Two seconds of 441 Hz are a whole number of periods: the loop itself is seamless.
  auto ogg = test::MakeOgg(2, 44100, 88200, [](uint32_t f, int c) { return c ? 0.0 : test::Sine(f, 441, 44100, 0.5); });
  std::filesystem::create_directories(game + "/ogg/bgm");
  std::ofstream(game + "/ogg/bgm/a.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(ogg.data()), std::streamsize(ogg.size()));
  FileSystem fs;
  CGfb black;  // the background every game start loads; without it a box would wait for the player
  ASSERT_TRUE(black.Create(800, 600));
  std::filesystem::create_directories(game + "/gfb/bg");
  black.Save(fs, game + "/gfb/bg/black.gfb");

  std::string raw = dir / "out.raw";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  pid_t pid = test::Start({test::SceBinary(), "--game", game});
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);

  std::string bytes = test::ReadText(raw);
  size_t frames = bytes.size() / 4;
  ASSERT_GT(frames, 48000u * 3) << "the device ran (48 kHz stereo 16-bit)";
  std::vector<int16_t> left(frames);
  for (size_t i = 0; i < frames; ++i) std::memcpy(&left[i], bytes.data() + 4 * i, 2);
  size_t on = 0;
  while (on < frames && std::abs(left[on]) < 1000) ++on;
  ASSERT_LT(on, frames / 2);
  // Rising zero crossings every 48000 / 441 = 108.8 frames, and the full level in every 10 ms.
  size_t last = 0, crossings = 0, irregular = 0, quiet = 0;
  for (size_t i = on + 1; i < frames; ++i) {
    if (left[i - 1] < 0 && left[i] >= 0) {
      if (last && (i - last < 105 || i - last > 113)) ++irregular;
      last = i;
      ++crossings;
    }
  }
  for (size_t w = on + 480; w + 480 < frames; w += 480) {
    int peak = 0;
    for (size_t i = w; i < w + 480; ++i) peak = std::max(peak, std::abs(int(left[i])));
    quiet += peak < 15000;
  }
  EXPECT_GT(crossings, 441u * 3);
  EXPECT_EQ(irregular, 0u);
  EXPECT_EQ(quiet, 0u);
}

}  // namespace
}  // namespace sce
