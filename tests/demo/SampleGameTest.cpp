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
#include "platform/PngFile.h"
#include "resource/GameConfig.h"
#include "resource/Lzss.h"
#include "resource/PackArchive.h"
#include "support/SampleGame.h"
#include "support/JsonLine.h"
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
    built_ = SampleGameInto(game()).exitCode == 0;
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
  // Scripts in Shift-JIS with CR LF; the routes compiled into a GLPK container.
  std::string title = ReadText(game() + "/sce/title.sce");
  EXPECT_NE(title.find(Utf8ToSjis("あさやけの庭")), std::string::npos);
  EXPECT_NE(title.find("Title(){\r\n"), std::string::npos);
  EXPECT_NE(ReadText(game() + "/sce/story.sce").find("scene_co01(){\r\n"), std::string::npos);
  CLzss lzss;
  std::vector<uint8_t> routes;
  ASSERT_EQ(lzss.LoadGlpkFile(files_, game() + "/sce/routes.scb", routes), 0);
  EXPECT_NE(std::string(routes.begin(), routes.end()).find("scene_ao01(){\r\n"), std::string::npos);

  // The heroines ship as a pack in place of their folder, six in three sizes;
  // a GEF and a GFB picture, transparent at the corner and opaque in the middle.
  CPackArchive pack(files_);
  ASSERT_TRUE(pack.Open(game() + "/gfb/chara"));
  EXPECT_EQ(pack.entries().size(), 18u);
  for (const char* c : {"gfb/chara/wm_aoi.gef", "gfb/chara/wm_hin.gfb", "gfb/chara/wl_yui.gfb"}) {
    EXPECT_EQ(Picture(c, 0, 0) >> 24, 0u) << c;
    EXPECT_EQ(Picture(c, 150, 400) >> 24, 255u) << c;
  }
  // Effects and voices are packs too.
  ASSERT_TRUE(pack.Open(game() + "/ogg/se"));
  std::vector<uint8_t> chime;
  ASSERT_TRUE(pack.ReadMember(pack.Find("chime.ogg"), chime));
  EXPECT_EQ(std::string(chime.begin(), chime.begin() + 4), "OggS");
  ASSERT_TRUE(pack.Open(game() + "/ogg/voice"));
  EXPECT_GE(pack.Find("aoi_001.ogg"), 0);

  // The picture every reset loads, backgrounds in the other formats, and the game's tables.
  EXPECT_EQ(Picture("gfb/bg/black.gfb", 799, 599), 0xFF000000u);
  EXPECT_NE(Picture("gfb/bg/school.jpg", 10, 10) & 0xFFFFFF, 0u);
  EXPECT_NE(Picture("gfb/bg/room.bmp", 10, 10) & 0xFFFFFF, 0u);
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

  WriteText(source + "/scripts/routes.sce", ReadText(source + "/scripts/routes.sce") + "\n// changed\n");
  ASSERT_EQ(BuildGame(out, source).exitCode, 0);
  EXPECT_FALSE(fs::exists(out + "/dat_c/system.dat"));
  EXPECT_FALSE(fs::exists(out + "/dat/game.dat"));

  // A script character that Shift-JIS cannot hold stops the build.
  WriteText(source + "/scripts/title.sce", "// \xF0\x9F\x99\x82\nTitle(){\n}\n");
  auto r = BuildGame(out, source);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("title.sce: line 1"), std::string::npos) << r.stderrText;
}

// The title page's first button starts the story: the dawn sky, the message window and its text.
constexpr const char* kNewGame = "at 1600 move 135 452\nat 1700 click 135 452\n";

TEST_F(SampleGame, TheTitlePageStartsTheStory) {
  auto r = Play(6500, kNewGame, {{1500, "title"}, {2200, "fade"}, {6000, "story"}}, "play");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // No message box came up (a missing picture, sound or function would show one).
  std::string log = ReadText(*dir_ / "play_log.txt");
  EXPECT_EQ(log.find("box\t"), std::string::npos) << log;

  // The title page's base and its first button, which is under the pointer.
  EXPECT_EQ(Shot("title", 400, 40), Picture("gfb/system/tit_abase.gfb", 400, 40) & 0xFFFFFF);
  EXPECT_TRUE(Near(
      Shot("title", 80, 452),
      OverMask(Picture("gfb/system/tit_abase.gfb", 80, 452) & 0xFFFFFF, Picture("gfb/system/tit_a0101.gfb", 5, 22)),
      2));
  // From the reset's black to the dawn sky, then the first message over it.
  uint32_t dawn = Picture("gfb/bg/dawn.gfb", 700, 50) & 0xFFFFFF;
  EXPECT_NE(Shot("fade", 700, 50), dawn);
  EXPECT_EQ(Shot("story", 700, 50), dawn);
  int text = 0;
  for (int y = 478; y < 540; ++y)
    for (int x = 44; x < 600; ++x)
      text += Channel(Shot("story", x, y), 0) > 200 && Channel(Shot("story", x, y), 16) > 200;
  EXPECT_GT(text, 500) << "white text in the window";
  EXPECT_FALSE(Near(Shot("story", 400, 560), Picture("gfb/bg/dawn.gfb", 400, 560) & 0xFFFFFF, 8)) << "the window";

  // The music plays on the title and into the story.
  EXPECT_GT(Loudness(*dir_ / "play.wav", 1000, 1500), 300);
  EXPECT_GT(Loudness(*dir_ / "play.wav", 5000, 6000), 300);
}

// --text-out on the sample game: its first messages as the player sees
// them, in order, with their places and voices.
TEST_F(SampleGame, TheTextStreamFollowsTheStory) {
  fs::remove_all(game() + "/dat_c");
  fs::remove_all(game() + "/dat");
  std::string input = kNewGame;
  for (int ms = 7000; ms <= 13000; ms += 500) input += "at " + std::to_string(ms) + " click 400 300\n";
  WriteText(*dir_ / "stream_input.txt", input);
  auto r = RunProgram({SceBinary(), "--headless", "--game", game(), "--until", "14000", "--input",
                       *dir_ / "stream_input.txt", "--text-out", *dir_ / "stream.jsonl"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string stream = ReadText(*dir_ / "stream.jsonl");
  const std::vector<std::string> lines = JsonLinesOfKind(stream, "message");
  ASSERT_GE(lines.size(), 4u) << stream;
  struct Expected {
    std::string text, voice;
    int line;
  };
  const Expected first[] = {
      {"夏休みの最初の朝、僕は七年ぶりにこの町へ帰ってきた。\n夜行列車の窓の外で、空がゆっくりと色を変えていく。", "null",
       9},
      {"海沿いの小さな町。坂の上には、子供のころ毎日のように\n遊んだ古い庭がある。", "null", 10},
      {"六人の幼なじみと、最後に交わした約束。\n「夏祭りの次の朝、みんなであの庭の夜明けを見よう」", "null", 11},
      {"「……やっぱり。この時間の電車だと思った」", "./ogg/voice/aoi_001.ogg", 16},
  };
  int previous = -1;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(JsonField(lines[i], "text"), first[i].text) << lines[i];
    EXPECT_EQ(JsonField(lines[i], "voice"), first[i].voice) << lines[i];
    EXPECT_EQ(JsonField(lines[i], "line"), std::to_string(first[i].line)) << lines[i];
    EXPECT_NE(JsonField(lines[i], "script").find("story"), std::string::npos) << lines[i];
    EXPECT_EQ(JsonField(lines[i], "read"), "false") << lines[i];
    const int ms = std::stoi(JsonField(lines[i], "ms"));
    EXPECT_GT(ms, previous) << lines[i];
    previous = ms;
  }
}

TEST_F(SampleGame, ALaterStartPlaysFromTheSavedIndex) {
  // The second start reads the program index (functions in the compiled
  // script too) from the system data the first one wrote.
  ASSERT_EQ(Play(6500, kNewGame, {{6000, "first"}}, "first").exitCode, 0);
  ASSERT_TRUE(fs::exists(game() + "/dat_c/system.dat"));
  auto r = Play(6500, kNewGame, {{6000, "second"}}, "second", false);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(ReadText(*dir_ / "second_log.txt").find("box\t"), std::string::npos);
  EXPECT_EQ(Shot("second", 700, 50), Picture("gfb/bg/dawn.gfb", 700, 50) & 0xFFFFFF);
  EXPECT_EQ(Shot("first", 700, 50), Shot("second", 700, 50));
}

TEST_F(SampleGame, TheChimeComesFromTheEffectsPack) {
  // With music and voices off, the story is silent until the chime (read
  // from the ogg/se pack) rings as Aoi appears after the third message.
  struct Restore {
    std::string path, text;
    ~Restore() { WriteText(path, text); }
  } original{game() + "/system.sce", ReadText(game() + "/system.sce")};
  WriteText(original.path, original.text + "SetSysParam($sys_bgm, 0);\r\nSetSysParam($sys_voice, 0);\r\n");
  std::string clicks = kNewGame;
  for (int t = 4000; t <= 10000; t += 1000) clicks += "at " + std::to_string(t) + " click 700 420\n";
  auto r = Play(12000, clicks, {}, "chime");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_LT(Loudness(*dir_ / "chime.wav", 0, 9900), 1.0);
  EXPECT_GT(Loudness(*dir_ / "chime.wav", 10000, 11000), 300);
}

TEST_F(SampleGame, TheTitleCardWaitsWithoutRunningStatements) {
  // Once the title page waits, no statement runs however long it waits.
  ASSERT_EQ(Play(9000, "", {}, "short").exitCode, 0);
  ASSERT_EQ(Play(40000, "", {}, "long").exitCode, 0);
  std::string shortTrace = ReadText(*dir_ / "short_trace.txt"), longTrace = ReadText(*dir_ / "long_trace.txt");
  EXPECT_FALSE(shortTrace.empty());
  EXPECT_EQ(std::count(longTrace.begin(), longTrace.end(), '\n'),
            std::count(shortTrace.begin(), shortTrace.end(), '\n'));
}

}  // namespace
}  // namespace sce::test
