// The sample game played from the title to an ending by the headless binary
// with one input script: a new game, voiced text, a quick save, the
// configuration (music off, text at once), the system menu, the backlog with
// a voice played again, a quick load, a save into the first slot on the save
// page, the three kinds of choice, Mio's ending, the closing movie and the
// return to the title, which is now the second title (Mio's route is
// finished). From there: her portrait, the configuration (music on again),
// the gallery with the fireworks and their next variant, the recollection
// with the festival replayed to its end, the music room (a track played and
// stopped), and the load page, whose first slot brings the game back.
// (The movie plays its sound at the music's volume; the music is off by
// then, so the mix is checked for the voices there.)
//
// Screenshots at the key moments are compared with golden pictures in
// tests/demo/golden: each screenshot reduced to 80 x 60 by averaging blocks
// of 10 x 10 pixels, stored as binary PPM. A block may differ by at most
// kTolerance per channel, room for the antialiasing of text only: anything
// else (a wrong picture, a missing button, a shifted line) moves blocks by
// far more. SCE_UPDATE_GOLDEN=1 in the environment writes the goldens anew.
//
// The same input script is played twice: the runtime is deterministic, so
// the screenshots and the mixed sound must be the same to the byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/SampleGame.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 800, kH = 600, kBlock = 10, kGw = kW / kBlock, kGh = kH / kBlock;
constexpr int kTolerance = 4;

struct ShotAt {
  int ms;
  const char* name;
};
// The key moments, in the order they come.
constexpr ShotAt kShots[] = {
    {1500, "01_title"},          {8500, "02_voiced"},    {10000, "03_config"},     {10600, "04_config_set"},
    {11200, "05_menu"},          {11800, "06_game"},     {14500, "07_backlog"},    {15300, "08_replay"},
    {18500, "09_loaded"},        {19800, "10_save_page"}, {35950, "11_select"},    {39750, "12_heroines"},
    {42200, "13_walk"},          {45000, "14_room_bmp"}, {48000, "15_night"},      {52000, "16_festival"},
    {57000, "17_fireworks"},     {62400, "18_map"},      {65000, "19_route"},      {68000, "20_event"},
    {73000, "21_scroll"},        {77000, "22_epilogue"}, {80500, "23_movie"},      {87000, "24_second_title"},
    {88000, "25_portrait"},      {89700, "26_music_on"}, {92500, "27_gallery"},    {94000, "28_cg"},
    {95500, "29_cg_variant"},    {98000, "30_recollection"}, {104000, "31_scene_replay"},
    {113000, "32_music_room"},   {117500, "33_load_page"}, {119500, "34_loaded_slot"},
};
constexpr int kUntil = 121000;

// The player: a click at (700, 420) goes on with the text (no button of any
// choice or page lies there); it pauses while a voice is listened to, while
// the menus are open and while the movie plays. The other events come at
// times off the click grid, so that no click moves the pointer away from a
// button just before it is pressed.
std::string InputScript(const fs::path& dir) {
  std::string in;
  auto at = [&in](int ms, const std::string& event) { in += "at " + std::to_string(ms) + " " + event + "\n"; };
  auto press = [&](int ms, int x, int y) {
    const std::string xy = " " + std::to_string(x) + " " + std::to_string(y);
    at(ms - 40, "move" + xy);
    at(ms, "click" + xy);
  };
  auto clicks = [&](int from, int to) {
    for (int t = from; t < to; t += 300) at(t, "click 700 420");
  };
  // The quick save, the quick load, the end of the replayed scene and the
  // load of slot 1 are confirmed; the save's comment is typed.
  in += "answer yes\nanswer yes\nanswer yes\nanswer yes\ntext 七年ぶりの朝\n";
  press(1700, 135, 452);  // the title page: はじめから
  clicks(2000, 6000);     // up to Aoi's first line, then her voice is heard out
  at(9000, "key S");      // quick save on her line
  at(9500, "key ESCAPE"); // the configuration
  press(10100, 606, 169); // music off
  press(10300, 376, 228); // text shown at once
  press(10700, 564, 514); // the system menu
  at(11300, "rclick");    // back to the game
  clicks(12000, 13500);
  at(14000, "key PRIOR");  // the backlog
  press(15000, 300, 174);  // Aoi's third line: her voice again
  at(17000, "rclick");     // back to the game
  at(17500, "key L");      // quick load: back to her first line
  at(18700, "key F1");     // the save page
  press(19300, 160, 180);  // slot 1, with its comment
  at(20200, "rclick");     // back to the game
  clicks(21000, 78900);    // the rest of the story, up to the movie
  press(36150, 400, 260);  // Select: the library
  press(39950, 555, 305);  // CharSelect: Mio
  press(62650, 409, 389);  // SetMap: Mio at the library
  // The second title.
  at(87500, "move 423 180");  // Mio's button: her portrait
  press(88500, 323, 557);     // the configuration
  press(89300, 669, 169);     // music on again
  at(90000, "rclick");        // back to the second title
  press(91000, 353, 37);      // the gallery
  press(93000, 365, 142);     // the fireworks
  at(94500, "click 365 142"); // their next variant
  at(96000, "rclick");        // back to the gallery
  press(97000, 457, 39);      // the recollection
  press(99000, 686, 142);     // the festival replayed
  clicks(101000, 109400);     // to its end, and back to the recollection
  press(110500, 587, 39);     // the music room
  press(111500, 204, 251);    // track 5
  press(112200, 410, 150);    // played
  press(114800, 410, 250);    // stopped
  press(115500, 410, 450);    // back to the second title
  press(116500, 133, 557);    // the load page
  press(118000, 160, 180);    // slot 1: back to Aoi's first line
  for (const ShotAt& s : kShots) at(s.ms, "screenshot " + (dir / (std::string(s.name) + ".png")).string());
  for (int ms : {10600, 11200, 63500, 86000, 120000})
    at(ms, "dumpvars " + (dir / ("vars_" + std::to_string(ms))).string());
  return in;
}

// The screenshot reduced to kGw x kGh blocks, red, green, blue per block.
std::vector<uint8_t> Reduce(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> out(size_t(kGw) * kGh * 3);
  for (int by = 0; by < kGh; ++by)
    for (int bx = 0; bx < kGw; ++bx)
      for (int c = 0; c < 3; ++c) {
        int sum = 0, shift = 16 - 8 * c;
        for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
          for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) sum += int(pixels[size_t(y) * kW + x] >> shift & 0xFF);
        out[(size_t(by) * kGw + bx) * 3 + c] = uint8_t((sum + kBlock * kBlock / 2) / (kBlock * kBlock));
      }
  return out;
}

std::string PpmHeader() { return "P6\n" + std::to_string(kGw) + " " + std::to_string(kGh) + "\n255\n"; }

// Root mean square of the left channel of the mix between two times.
double Loudness(const std::string& wav, int fromMs, int toMs) {
  double sum = 0;
  size_t n = 0;
  for (size_t f = size_t(fromMs) * 441 / 10; f < size_t(toMs) * 441 / 10; ++f, ++n) {
    size_t at = 44 + f * 4;
    if (at + 2 > wav.size()) break;
    int16_t s = int16_t(uint16_t(uint8_t(wav[at])) | uint16_t(uint8_t(wav[at + 1])) << 8);
    sum += double(s) * s;
  }
  return n ? std::sqrt(sum / double(n)) : -1;
}

std::string Value(const std::string& dump, const std::string& name) {
  size_t at = ("\n" + dump).find("\n" + name + "=");
  if (at == std::string::npos) return "<none>";
  at += name.size() + 1;
  return dump.substr(at, dump.find('\n', at) - at);
}

class PlayThrough : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("playthrough");
    built_ = SampleGameInto(*dir_ / "game").exitCode == 0;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  // One play from a first start (no saved data), into its own folder.
  static RunResult Play(const std::string& tag) {
    fs::remove_all(fs::path(*dir_ / "game") / "dat_c");
    fs::remove_all(fs::path(*dir_ / "game") / "dat");
    fs::path out = fs::path(*dir_ / tag);
    fs::create_directories(out);
    WriteText(out / "input.txt", InputScript(out));
    return RunProgram({SceBinary(), "--headless", "--game", *dir_ / "game", "--input", out / "input.txt", "--until",
                       std::to_string(kUntil), "--log", out / "log.txt", "--audio-out", out / "mix.wav"});
  }
  static TempDir* dir_;
  static bool built_;
};

TempDir* PlayThrough::dir_ = nullptr;
bool PlayThrough::built_ = false;

TEST_F(PlayThrough, FromTheTitleToAnEndingTwiceAlike) {
  ASSERT_TRUE(built_) << "demo-build failed";
  auto first = Play("first");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  const fs::path run = fs::path(*dir_ / "first");

  // Only the four confirmations were asked; nothing failed to load.
  const std::string log = ReadText(run / "log.txt");
  size_t boxes = 0;
  for (size_t at = 0; (at = log.find("box\t", at)) != std::string::npos; ++at) ++boxes;
  EXPECT_EQ(boxes, 4u) << log;
  EXPECT_NE(log.find("box\tQuickSave"), std::string::npos) << log;
  EXPECT_NE(log.find("box\tQuickLoad"), std::string::npos) << log;
  EXPECT_NE(log.find("box\t回想終了"), std::string::npos) << log;
  EXPECT_NE(log.find("box\tロード確認"), std::string::npos) << log;

  // The settings took effect, the system menu became the menu's page, the
  // three choices were answered, and Mio's ending set her clear flag.
  const std::string set = ReadText(run / "vars_10600"), menu = ReadText(run / "vars_11200");
  EXPECT_EQ(Value(set, "$sys_bgm"), "0");
  EXPECT_EQ(Value(set, "$Print_wait"), "0");
  EXPECT_EQ(Value(menu, "$sys_savepage"), "11");
  const std::string chosen = ReadText(run / "vars_63500"), end = ReadText(run / "vars_86000");
  EXPECT_EQ(Value(chosen, "$club"), "2");
  EXPECT_EQ(Value(chosen, "$walk"), "3");
  EXPECT_EQ(Value(chosen, "$place"), "3");
  EXPECT_EQ(Value(end, "$mio_clear_1"), "1");
  EXPECT_EQ(Value(end, "$clear_once"), "1");
  // The replay unlocked nothing new and the slot's load restored the story's
  // first choices (none made yet at the save) while the settings stayed.
  const std::string loaded = ReadText(run / "vars_120000");
  EXPECT_EQ(Value(loaded, "$club"), "0");
  EXPECT_EQ(Value(loaded, "$sys_bgm"), "1");
  EXPECT_EQ(Value(loaded, "$call_system"), "0");

  // Music on the title and under the first lines; after it is switched off,
  // silence on the menu pages, Aoi's voice with her lines, silence on the
  // backlog until her line is clicked, and her voice again. Later, with the
  // music on again: the music room's track until it is stopped, silence,
  // and music again in the game the slot brought back.
  const std::string mix = ReadText(run / "mix.wav");
  EXPECT_GT(Loudness(mix, 1000, 1500), 300);
  EXPECT_GT(Loudness(mix, 4000, 5000), 300);
  EXPECT_LT(Loudness(mix, 11000, 11900), 1);
  EXPECT_GT(Loudness(mix, 12500, 12750), 300);
  EXPECT_LT(Loudness(mix, 14250, 14950), 1);
  EXPECT_GT(Loudness(mix, 15050, 16500), 300);
  EXPECT_LT(Loudness(mix, 111000, 112100), 1);
  EXPECT_GT(Loudness(mix, 112500, 114700), 300);
  EXPECT_LT(Loudness(mix, 114900, 115400), 1);
  EXPECT_GT(Loudness(mix, 119000, 121000), 300);

  // The screenshots against the goldens.
  const bool update = std::getenv("SCE_UPDATE_GOLDEN") != nullptr;
  const fs::path golden = fs::path(SourceDir()) / "tests/demo/golden";
  for (const ShotAt& s : kShots) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadPngRgb(run / (std::string(s.name) + ".png"), pixels, w, h)) << s.name;
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    const std::vector<uint8_t> reduced = Reduce(pixels);
    const fs::path file = golden / (std::string(s.name) + ".ppm");
    if (update) {
      fs::create_directories(golden);
      WriteText(file, PpmHeader() + std::string(reduced.begin(), reduced.end()));
      continue;
    }
    const std::string expected = ReadText(file);
    ASSERT_EQ(expected.size(), PpmHeader().size() + reduced.size()) << file;
    int worst = 0, wx = 0, wy = 0;
    for (size_t i = 0; i < reduced.size(); ++i) {
      int d = std::abs(int(reduced[i]) - int(uint8_t(expected[PpmHeader().size() + i])));
      if (d > worst) worst = d, wx = int(i / 3 % kGw), wy = int(i / 3 / kGw);
    }
    EXPECT_LE(worst, kTolerance) << s.name << ": block (" << wx << ", " << wy << ") differs by " << worst;
  }

  // The second play of the same script: the same pictures and the same sound.
  auto second = Play("second");
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  for (const ShotAt& s : kShots) {
    const std::string name = std::string(s.name) + ".png";
    EXPECT_TRUE(ReadText(run / name) == ReadText(fs::path(*dir_ / "second") / name)) << s.name;
  }
  EXPECT_TRUE(mix == ReadText(fs::path(*dir_ / "second") / "mix.wav")) << "the mixed sound differs";
}

}  // namespace
}  // namespace sce::test
