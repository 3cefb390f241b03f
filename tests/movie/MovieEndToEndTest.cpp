// The headless binary playing movies made by FFmpeg's encoders: pictures in
// screenshots, sound in --audio-out, both on the virtual clock; clicks that
// end a skippable movie and only that; the game's picture back afterwards and
// its music gone; files that are missing, are no movies or are cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "graphics/image/Gfb.h"
#include "movie/MovieFixture.h"
#include "platform/FileSystem.h"
#include "platform/PngFile.h"
#include "sound/SoundFixtures.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::ReadText;
using test::RunProgram;
using test::SceBinary;
using test::TempDir;
using test::WriteText;

constexpr int kRate = 44100;
constexpr uint32_t kBackground = 0x800000;  // the game's own picture, under the movie

void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// A game whose title runs body; "$after" tells whether the line after the movie ran.
void MakeGame(const TempDir& dir, const std::string& body, int musicVolume = 10000) {
  WriteText(dir / "game/system.sce",
            "SetSysParam($sys_scriptfolder,./sce);\nSetSysParam($sys_bgm,1);\n"
            "SetSysParam($sys_bgmvol," +
                std::to_string(musicVolume) + ");\n");
  WriteText(dir / "game/sce/start.sce", "$after = 0;\nTitle(){\n" + body + "$after = 1;\nwhile(1){ $after = 1; }\n}\n");
  CGfb background;
  ASSERT_TRUE(background.Create(800, 600));
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) background.SetPixel(x, y, 0xFF000000u | kBackground);
  std::filesystem::create_directories(dir / "game/gfb/bg");
  FileSystem fs;
  ASSERT_EQ(background.Save(fs, dir / "game/gfb/bg/black.gfb"), 1);
}

struct GameRun {
  std::string log;
  std::vector<int16_t> left, right;
  // Peak of a channel over [ms, ms + 20), as a fraction of the movie tone's level.
  double Level(const std::vector<int16_t>& ch, int ms) const {
    size_t from = size_t(std::max(ms, 0)) * kRate / 1000, to = std::min(ch.size(), from + kRate / 50);
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(ch[i])));
    return peak / (test::kToneLevel * 32767.0);
  }
  // First millisecond at or after fromMs at which the left channel passes a tenth of the tone's level.
  int Onset(int fromMs = 0) const {
    for (size_t i = size_t(fromMs) * kRate / 1000; i < left.size(); ++i)
      if (std::abs(int(left[i])) > test::kToneLevel * 32767.0 * 0.1) return int(i * 1000 / kRate);
    return -1;
  }
  // First millisecond at or after fromMs from which the left channel stays quiet for 50 ms.
  int Offset(int fromMs) const {
    size_t quiet = 0;
    for (size_t i = size_t(fromMs) * kRate / 1000; i < left.size(); ++i) {
      quiet = std::abs(int(left[i])) < test::kToneLevel * 32767.0 * 0.02 ? quiet + 1 : 0;
      if (quiet == kRate / 20) return int((i + 1 - quiet) * 1000 / kRate);
    }
    return -1;
  }
};

// Runs the game until untilMs with the input script; shots and dumps name files in dir.
GameRun RunGame(const TempDir& dir, int untilMs, const std::string& input) {
  WriteText(dir / "input.txt", input);
  auto r = RunProgram({SceBinary(), "--headless", "--game", dir / "game", "--until", std::to_string(untilMs), "--input",
                       dir / "input.txt", "--audio-out", dir / "out.wav", "--log", dir / "log.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  GameRun run;
  run.log = ReadText(dir / "log.txt");
  std::string wav = ReadText(dir / "out.wav");
  if (wav.size() < 44) {
    ADD_FAILURE() << "no sound written";
    return run;
  }
  const auto* s = reinterpret_cast<const int16_t*>(wav.data() + 44);
  for (size_t f = 0; f < (wav.size() - 44) / 4; ++f) {
    run.left.push_back(s[2 * f]);
    run.right.push_back(s[2 * f + 1]);
  }
  return run;
}

struct Shot {
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[size_t(y) * 800 + x]; }
  // The frame number the movie shows when its picture covers rect.
  int Frame(int left, int top, int width, int height) const {
    return test::ReadFrameNumber([&](int x, int y) { return At(x, y); }, left, top, width, height);
  }
};

Shot ReadShot(const std::string& path) {
  Shot s;
  int w = 0, h = 0;
  EXPECT_TRUE(ReadPngRgb(path, s.rgb, w, h)) << path;
  if (w != 800 || h != 600) s.rgb.assign(800 * 600, 0);
  return s;
}

bool AfterRan(const std::string& dumpPath) { return ReadText(dumpPath).find("\n$after=1\n") != std::string::npos; }

// Near enough: lossy codecs soften colours.
bool Close(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40) return false;
  return true;
}

TEST(MovieEndToEnd, AMoviePlaysToItsEndInTimeWithItsSoundAndTheScriptGoesOn) {
  TempDir dir("movie_play");
  MakeGame(dir, "Movie(./mv/op.mpg);\n");
  std::string error;
  ASSERT_TRUE(test::WriteMovie(dir / "game/mv/op.mpg", test::MovieRecipe{}, &error)) << error;
  // A click on a movie that cannot be skipped does nothing.
  GameRun run = RunGame(dir, 3600,
                        "at 500 screenshot " + (dir / "a.png") + "\nat 1500 click 400 300\nat 2500 screenshot " +
                            (dir / "b.png") + "\nat 2900 dumpvars " + (dir / "during.txt") + "\nat 3300 dumpvars " +
                            (dir / "after.txt") + "\nat 3300 screenshot " + (dir / "c.png") + "\n");
  // The movie starts with the game: its tone from 0 to 1 s and from 2 to 3 s.
  int start = run.Onset();
  ASSERT_GE(start, 0);
  ASSERT_LT(start, 30);
  EXPECT_NEAR(run.Offset(start), start + 1000, 5);
  EXPECT_NEAR(run.Onset(start + 1100), start + 2000, 5);
  // The stream's last block of sound may be cut by the encoder.
  EXPECT_NEAR(run.Offset(start + 2100), start + 3000, 15);
  EXPECT_GT(run.Level(run.left, start + 500), 0.9);
  EXPECT_GT(run.Level(run.right, start + 2500), 0.9);

  // The pictures shown are the ones of that moment of the sound, over the whole client area.
  Shot a = ReadShot(dir / "a.png"), b = ReadShot(dir / "b.png");
  int frameA = a.Frame(0, 0, 800, 600), frameB = b.Frame(0, 0, 800, 600);
  EXPECT_NEAR(frameA, (500 - start) / 40, 1);
  EXPECT_NEAR(frameB, (2500 - start) / 40, 1);
  // The bars moved with the frames: the bar under a point is the one the frame number puts there.
  for (const auto& [shot, frame] : {std::pair{&a, frameA}, std::pair{&b, frameB}})
    for (int x : {40, 440, 760}) {
      uint32_t want = test::MoviePixel(frame, x * 320 / 800, 50, 320, 240);
      EXPECT_TRUE(Close(shot->At(x, 100), want))
          << "frame " << frame << " x " << x << std::hex << " " << shot->At(x, 100) << " " << want;
    }

  // The script waited for the end of the movie, then went on; the game's
  // picture is back and no sound is left.
  EXPECT_FALSE(AfterRan(dir / "during.txt"));
  EXPECT_TRUE(AfterRan(dir / "after.txt"));
  Shot c = ReadShot(dir / "c.png");
  EXPECT_EQ(c.At(10, 10), kBackground);
  EXPECT_EQ(c.At(400, 500), kBackground);
  EXPECT_LT(run.Level(run.left, start + 3100), 0.01);
  EXPECT_EQ(run.log.find("diag\tmovie"), std::string::npos) << run.log;
}

TEST(MovieEndToEnd, AClickEndsASkippableWideMovieAndTheMusicStaysStopped) {
  TempDir dir("movie_skip");
  // Music on the right channel before the movie, at half the music volume.
  WriteBytes(dir / "game/ogg/bgm/m.ogg", test::MakeOgg(2, kRate, 10 * kRate, [](uint32_t f, int c) {
               return c == 1 ? test::Sine(f, 441, kRate, test::kToneLevel) : 0.0;
             }));
  MakeGame(dir, "PlayBgm(./ogg/bgm/m.ogg, 0);\nWait(500);\nMovie(./mv/wide.avi, 1);\n", 5000);
  test::MovieRecipe recipe;
  recipe.container = "avi";
  recipe.video = "mpeg4";
  recipe.width = 320;
  recipe.height = 180;
  recipe.toneOn = [](double) { return true; };
  std::string error;
  ASSERT_TRUE(test::WriteMovie(dir / "game/mv/wide.avi", recipe, &error)) << error;
  GameRun run = RunGame(dir, 2000,
                        "at 1000 screenshot " + (dir / "a.png") + "\nat 1500 click 400 300\nat 1520 dumpvars " +
                            (dir / "after.txt") + "\nat 1520 screenshot " + (dir / "b.png") + "\n");
  // The music played until the movie began, and stopped for it.
  EXPECT_NEAR(run.Level(run.right, 300), 0.5, 0.05);
  int start = run.Onset(400);
  ASSERT_GT(start, 450);
  ASSERT_LT(start, 560);
  // The movie's sound at the music volume; the music does not come back.
  EXPECT_NEAR(run.Level(run.left, start + 300), 0.5, 0.05);
  EXPECT_LT(run.Level(run.right, start + 300) - run.Level(run.left, start + 300), 0.05);
  EXPECT_LT(run.Level(run.left, 1600), 0.01);
  EXPECT_LT(run.Level(run.right, 1600), 0.01);

  // A 16:9 picture keeps its shape: the full width, black above and below.
  Shot a = ReadShot(dir / "a.png");
  EXPECT_EQ(a.At(400, 30), 0u);
  EXPECT_EQ(a.At(400, 570), 0u);
  EXPECT_NEAR(a.Frame(0, 75, 800, 450), (1000 - start) / 40, 1);
  EXPECT_TRUE(Close(a.At(400, 80), test::MoviePixel(a.Frame(0, 75, 800, 450), 160, 2, 320, 180)));

  // The click ended it at once: the line after it ran and the game's picture is back.
  EXPECT_TRUE(AfterRan(dir / "after.txt"));
  EXPECT_EQ(ReadShot(dir / "b.png").At(400, 300), kBackground);
}

TEST(MovieEndToEnd, FilesThatCannotBePlayedOnlyStopTheSound) {
  std::mt19937 random(3);
  std::vector<uint8_t> noise(50000);
  for (auto& b : noise) b = uint8_t(random());
  struct Case {
    const char* name;
    std::string file;  // written under mv/; empty: none
    std::vector<uint8_t> bytes;
    const char* diag;  // expected in the log, or null for no diag line
  };
  std::vector<Case> cases = {
      {"missing", "", {}, nullptr},
      {"random bytes", "x.mpg", noise, "diag\tmovie ./mv/x.mpg: not a movie file"},
      {"empty", "x.mpg", {}, "diag\tmovie ./mv/x.mpg: not a movie file"},
  };
  for (const Case& c : cases) {
    TempDir dir("movie_bad");
    WriteBytes(dir / "game/ogg/bgm/m.ogg", test::MakeOgg(2, kRate, 5 * kRate, [](uint32_t f, int) {
                 return test::Sine(f, 441, kRate, test::kToneLevel);
               }));
    MakeGame(dir, "PlayBgm(./ogg/bgm/m.ogg, 0);\nWait(300);\nMovie(./mv/x.mpg, 0);\n");
    if (!c.file.empty()) WriteBytes(dir / ("game/mv/" + c.file), c.bytes);
    GameRun run = RunGame(dir, 600, "at 450 dumpvars " + (dir / "after.txt") + "\n");
    EXPECT_GT(run.Level(run.left, 200), 0.9) << c.name;
    EXPECT_LT(run.Level(run.left, 400), 0.01) << c.name;
    EXPECT_TRUE(AfterRan(dir / "after.txt")) << c.name;
    if (c.diag)
      EXPECT_NE(run.log.find(c.diag), std::string::npos) << c.name << "\n" << run.log;
    else
      EXPECT_EQ(run.log.find("diag\tmovie"), std::string::npos) << c.name << "\n" << run.log;
  }
}

TEST(MovieEndToEnd, AMovieCutShortEndsWhereItsDataEnds) {
  TempDir dir("movie_cut");
  MakeGame(dir, "Movie(./mv/cut.avi);\n");
  test::MovieRecipe recipe;
  recipe.container = "avi";
  recipe.video = "mpeg4";
  recipe.audio = "pcm_s16le";
  std::string error;
  ASSERT_TRUE(test::WriteMovie(dir / "whole.avi", recipe, &error)) << error;
  std::string whole = ReadText(dir / "whole.avi");
  WriteText(dir / "game/mv/cut.avi", whole.substr(0, whole.size() / 3));
  GameRun run =
      RunGame(dir, 2500, "at 1400 screenshot " + (dir / "a.png") + "\nat 1400 dumpvars " + (dir / "after.txt") + "\n");
  // About a third of three seconds played; then the script went on, with a word in the log.
  int start = run.Onset();
  int end = run.Offset(start);
  EXPECT_GT(end - start, 700);
  EXPECT_LT(end - start, 1300);
  EXPECT_TRUE(AfterRan(dir / "after.txt"));
  EXPECT_EQ(ReadShot(dir / "a.png").At(400, 300), kBackground);
  EXPECT_NE(run.log.find("diag\tmovie ./mv/cut.avi: "), std::string::npos) << run.log;
}

}  // namespace
}  // namespace sce
