// The sample game as `./run play` builds it: demo-build writes it into a
// temporary directory, and the headless binary plays it with a few clicks.
// Screenshots at chosen times are compared with the game's own pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "graphics/image/ImageFile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/headless/PngFile.h"
#include "resource/GameConfig.h"
#include "resource/Lzss.h"
#include "resource/PackArchive.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

RunResult BuildGame(const std::string& dir, const std::string& source = SourceDir() + "/demo") {
  return RunProgram({BinaryDir() + "/demo-build", dir, "--source", source});
}

int Channel(uint32_t rgb, int shift) { return int(rgb >> shift & 0xFF); }

// What DRAW_MASK shows of picture pixel argb over the screen pixel d.
uint32_t OverMask(uint32_t d, uint32_t argb) {
  int a = int(argb >> 24);
  uint32_t out = 0;
  for (int sh : {0, 8, 16}) {
    int dc = Channel(d, sh), sc = Channel(argb, sh);
    out |= uint32_t(dc + ((sc - dc) * a >> 8)) << sh;
  }
  return out;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int sh : {0, 8, 16})
    if (std::abs(Channel(a, sh) - Channel(b, sh)) > tolerance) return false;
  return true;
}

// How far pixel p has gone from `from` towards `to`, on the channel where they differ most.
double Progress(uint32_t p, uint32_t from, uint32_t to) {
  int best = 0;
  for (int sh : {8, 16})
    if (std::abs(Channel(to, sh) - Channel(from, sh)) > std::abs(Channel(to, best) - Channel(from, best))) best = sh;
  return double(Channel(p, best) - Channel(from, best)) / (Channel(to, best) - Channel(from, best));
}

class SampleGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("demo");
    built_ = BuildGame(game()).exitCode == 0;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string game() { return *dir_ / "game"; }

  void SetUp() override { ASSERT_TRUE(built_) << "demo-build failed"; }

  // Pixel (x, y) of a picture of the built game, 0xAARRGGBB.
  uint32_t Picture(const std::string& path, int x, int y) {
    auto& img = pictures_[path];
    if (!img) img = LoadImageFile(files_, game() + "/" + path);
    EXPECT_TRUE(img) << path;
    return img ? img->PixelAt(x, y) : 0xDEADBEEF;
  }
  uint32_t Shot(const std::string& name, int x, int y) {
    auto& pixels = shots_[name];
    if (pixels.empty()) {
      int w = 0, h = 0;
      EXPECT_TRUE(ReadPngRgb(*dir_ / (name + ".png"), pixels, w, h)) << name;
      EXPECT_EQ(w, 800);
      if (pixels.empty()) return 0xDEADBEEF;
    }
    return pixels[size_t(y) * 800 + x] & 0xFFFFFF;
  }
  // Plays the game headless until `until` ms; input lines as given plus screenshots.
  RunResult Play(int until, const std::string& input, std::initializer_list<std::pair<int, const char*>> shots,
                 const std::string& tag, bool firstStart = true) {
    std::string script = input;
    for (auto [ms, name] : shots) script += "at " + std::to_string(ms) + " screenshot " + (*dir_ / name) + ".png\n";
    WriteText(*dir_ / (tag + "_input.txt"), script);
    // A first start has no system data and no initial globals yet.
    if (firstStart) {
      fs::remove_all(game() + "/dat_c");
      fs::remove_all(game() + "/dat");
    }
    return RunProgram({SceBinary(), "--headless", "--game", game(), "--until", std::to_string(until), "--input",
                       *dir_ / (tag + "_input.txt"), "--log", *dir_ / (tag + "_log.txt"), "--trace",
                       *dir_ / (tag + "_trace.txt"), "--audio-out", *dir_ / (tag + ".wav")});
  }
  // Root mean square of the left channel of a WAV written by --audio-out, between two times.
  double Loudness(const std::string& wav, int fromMs, int toMs) {
    std::string data = ReadText(wav);
    if (data.size() < 44) return -1;
    auto u32 = [&](size_t at) {
      return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 |
             uint32_t(uint8_t(data[at + 2])) << 16 | uint32_t(uint8_t(data[at + 3])) << 24;
    };
    uint32_t rate = u32(24);
    double sum = 0;
    size_t n = 0;
    for (size_t f = size_t(fromMs) * rate / 1000; f < size_t(toMs) * rate / 1000; ++f, ++n) {
      size_t at = 44 + f * 4;
      if (at + 2 > data.size()) break;
      int16_t s = int16_t(uint16_t(uint8_t(data[at])) | uint16_t(uint8_t(data[at + 1])) << 8);
      sum += double(s) * s;
    }
    return n ? std::sqrt(sum / double(n)) : -1;
  }

  static TempDir* dir_;
  static bool built_;
  FileSystem files_;
  std::map<std::string, std::unique_ptr<CBmp>> pictures_;
  std::map<std::string, std::vector<uint32_t>> shots_;
};

TempDir* SampleGame::dir_ = nullptr;
bool SampleGame::built_ = false;

TEST_F(SampleGame, ShipsWhatTheEngineReads) {
  // Scripts in Shift-JIS with CR LF; the scenes compiled into a GLPK container.
  std::string title = ReadText(game() + "/sce/title.sce");
  EXPECT_NE(title.find(Utf8ToSjis("あさやけの庭")), std::string::npos);
  EXPECT_NE(title.find("Title(){\r\n"), std::string::npos);
  CLzss lzss;
  std::vector<uint8_t> scenes;
  ASSERT_EQ(lzss.LoadGlpkFile(files_, game() + "/sce/scenes.scb", scenes), 0);
  EXPECT_NE(std::string(scenes.begin(), scenes.end()).find("SeaScene(){\r\n"), std::string::npos);

  // The characters ship as a pack in place of their folder; a GEF and a GFB
  // silhouette, transparent at the corner and opaque in the middle.
  CPackArchive pack(files_);
  ASSERT_TRUE(pack.Open(game() + "/gfb/chara"));
  EXPECT_EQ(pack.entries().size(), 6u);
  for (const char* c : {"gfb/chara/wm_aoi.gef", "gfb/chara/wm_ren.gfb"}) {
    EXPECT_EQ(Picture(c, 0, 0) >> 24, 0u) << c;
    EXPECT_EQ(Picture(c, 150, 400) >> 24, 255u) << c;
  }
  ASSERT_TRUE(pack.Open(game() + "/ogg/se"));
  std::vector<uint8_t> chime;
  ASSERT_TRUE(pack.ReadMember(pack.Find("chime.ogg"), chime));
  EXPECT_EQ(std::string(chime.begin(), chime.begin() + 4), "OggS");

  // The picture every reset loads, and the game's tables.
  EXPECT_EQ(Picture("gfb/bg/black.gfb", 799, 599), 0xFF000000u);
  GameConfig config;
  ASSERT_TRUE(config.Load(files_, game() + "/sce.toml")) << config.Error();
  EXPECT_TRUE(config.Strings("voice.keys", 6)) << config.Error();
  EXPECT_TRUE(config.Strings("system_voice.characters", 6)) << config.Error();
  EXPECT_TRUE(config.Strings("system_voice.purposes", 2)) << config.Error();
}

TEST_F(SampleGame, RebuildDropsTheSavedIndexOnlyWhenAScriptChanged) {
  TempDir work("demo_rebuild");
  std::string source = work / "src", out = work / "game";
  fs::copy(SourceDir() + "/demo", source, fs::copy_options::recursive);
  ASSERT_EQ(BuildGame(out, source).exitCode, 0);
  WriteText(out + "/dat_c/system.dat", "index");
  WriteText(out + "/dat/game.dat", "globals");
  ASSERT_EQ(BuildGame(out, source).exitCode, 0);
  EXPECT_TRUE(fs::exists(out + "/dat_c/system.dat"));

  WriteText(source + "/scripts/scenes.sce", ReadText(source + "/scripts/scenes.sce") + "\n// changed\n");
  ASSERT_EQ(BuildGame(out, source).exitCode, 0);
  EXPECT_FALSE(fs::exists(out + "/dat_c/system.dat"));
  EXPECT_FALSE(fs::exists(out + "/dat/game.dat"));

  // A script character that Shift-JIS cannot hold stops the build.
  WriteText(source + "/scripts/title.sce", "// \xF0\x9F\x99\x82\nTitle(){\n}\n");
  auto r = BuildGame(out, source);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("title.sce: line 1"), std::string::npos) << r.stderrText;
}

TEST_F(SampleGame, PlaysTheOpeningAndAShortSceneForEachClick) {
  auto r = Play(24000, "at 8500 click 400 300\nat 18500 click 400 300\n",
                {{100, "fade"},
                 {1700, "dawn"},
                 {1500, "iris"},
                 {3600, "flash"},
                 {7000, "card"},
                 {8400, "waiting"},
                 {10500, "sea"},
                 {21000, "night"}},
                "play");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // No message box came up (a missing picture, sound or function would show one).
  std::string log = ReadText(*dir_ / "play_log.txt");
  EXPECT_EQ(log.find("box\t"), std::string::npos) << log;

  // From the reset's black to the dawn sky: almost black early in the fade, the picture itself after it.
  uint32_t dawn = Picture("gfb/bg/dawn.gfb", 700, 50) & 0xFFFFFF;
  for (int sh : {0, 8, 16}) EXPECT_LE(Channel(Shot("fade", 700, 50), sh), Channel(dawn, sh) / 4 + 2) << sh;
  EXPECT_EQ(Shot("dawn", 700, 50), dawn);

  // Half way through the iris wipe Aoi shows more near the middle of the screen than far from it.
  auto aoi = [&](int x, int y) {
    return OverMask(Picture("gfb/bg/dawn.gfb", x, y) & 0xFFFFFF, Picture("gfb/chara/wm_aoi.gef", x - 60, y - 100));
  };
  double nearMiddle = Progress(Shot("iris", 280, 400), Picture("gfb/bg/dawn.gfb", 280, 400) & 0xFFFFFF, aoi(280, 400));
  double farOut = Progress(Shot("iris", 100, 590), Picture("gfb/bg/dawn.gfb", 100, 590) & 0xFFFFFF, aoi(100, 590));
  EXPECT_GT(nearMiddle, farOut + 0.3) << nearMiddle << " " << farOut;
  EXPECT_TRUE(Near(Shot("dawn", 280, 400), aoi(280, 400), 1));

  // The flash brightens the sky well beyond the picture.
  for (int sh : {0, 8, 16}) EXPECT_GE(Channel(Shot("flash", 700, 50), sh), std::min(255, Channel(dawn, sh) + 40));

  // The title card (a scrambled GFB) with the small pictures over it, still there until the click.
  uint32_t card = Picture("gfb/bg/title.gfb", 400, 40) & 0xFFFFFF;
  EXPECT_EQ(Shot("card", 400, 40), card);
  EXPECT_EQ(Shot("waiting", 400, 40), card);
  uint32_t smallAoi =
      OverMask(Picture("gfb/bg/title.gfb", 166, 500) & 0xFFFFFF, Picture("gfb/chara/ws_aoi.gef", 166 - 40, 500 - 300));
  EXPECT_TRUE(Near(Shot("waiting", 166, 500), smallAoi, 1)) << std::hex << Shot("waiting", 166, 500);

  // The first click leads to the sea, the second to the night. The sea comes
  // through a rule wipe, whose last step blends at 255/256: one short.
  EXPECT_TRUE(Near(Shot("sea", 50, 50), Picture("gfb/bg/sea.gfb", 50, 50) & 0xFFFFFF, 1));
  EXPECT_NE(Shot("sea", 50, 50), Shot("waiting", 50, 50));
  EXPECT_EQ(Shot("night", 50, 50), Picture("gfb/bg/night.gfb", 50, 50) & 0xFFFFFF);

  // The music plays from the start.
  EXPECT_GT(Loudness(*dir_ / "play.wav", 2000, 3000), 300);
}

TEST_F(SampleGame, ALaterStartPlaysFromTheSavedIndex) {
  // The second start reads the program index (functions in the compiled
  // script too) from the system data the first one wrote.
  ASSERT_EQ(Play(11000, "at 8500 click 400 300\n", {{10500, "first"}}, "first").exitCode, 0);
  ASSERT_TRUE(fs::exists(game() + "/dat_c/system.dat"));
  auto r = Play(11000, "at 8500 click 400 300\n", {{10500, "second"}}, "second", false);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(ReadText(*dir_ / "second_log.txt").find("box\t"), std::string::npos);
  EXPECT_TRUE(Near(Shot("second", 50, 50), Picture("gfb/bg/sea.gfb", 50, 50) & 0xFFFFFF, 1));
  EXPECT_EQ(ReadText(*dir_ / "first.png"), ReadText(*dir_ / "second.png"));
}

TEST_F(SampleGame, TheChimeComesFromTheEffectsPack) {
  // With the music switched off, the opening is silent until the chime (read
  // from the ogg/se pack) rings as Ren arrives, about 2.8 s in.
  struct Restore {
    std::string path, text;
    ~Restore() { WriteText(path, text); }
  } original{game() + "/system.sce", ReadText(game() + "/system.sce")};
  WriteText(original.path, original.text + "SetSysParam($sys_bgm, 0);\r\n");
  auto r = Play(4000, "", {}, "chime");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_LT(Loudness(*dir_ / "chime.wav", 0, 2500), 1.0);
  EXPECT_GT(Loudness(*dir_ / "chime.wav", 2900, 3400), 300);
}

TEST_F(SampleGame, TheTitleCardWaitsWithoutRunningStatements) {
  // Once the title card waits, no statement runs however long it waits.
  ASSERT_EQ(Play(9000, "", {}, "short").exitCode, 0);
  ASSERT_EQ(Play(40000, "", {}, "long").exitCode, 0);
  std::string shortTrace = ReadText(*dir_ / "short_trace.txt"), longTrace = ReadText(*dir_ / "long_trace.txt");
  EXPECT_FALSE(shortTrace.empty());
  EXPECT_EQ(std::count(longTrace.begin(), longTrace.end(), '\n'),
            std::count(shortTrace.begin(), shortTrace.end(), '\n'));
}

}  // namespace
}  // namespace sce::test
