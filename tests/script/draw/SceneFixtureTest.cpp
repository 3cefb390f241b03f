// A fixture game that stages a scene from script on the headless binary:
// a background, two characters blended in, one wiped out by a rule, an
// animated layer, a flash, a shake, a wait cut short by a click, and the
// zoom, move and nod actions. Screenshots at chosen virtual times are checked
// at a few pixels; the $save_layer records in the variable dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/FileSystem.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

constexpr uint32_t kRoom = 0x204060, kChar = 0xC08040, kBig = 0xA0A0FF;  // as written in the pictures
// What the window shows of the pictures drawn with DRAW_MASK over the room:
// d + ((s - d) * alpha >> 8) per channel, so an opaque picture stops one step
// short of its colour where it is brighter than the room.
constexpr uint32_t kCharShown = 0xBF7F40, kBigShown = 0x9F9FFE;
constexpr uint32_t kHalfOverRoom = 0x308070;  // ws_b: 0x40C080 at alpha 128

const char* const kScene = R"(Title(){
  Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0);
  Draw(1, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_MASK, 2, ./gfb/ch/ws_b.gfb, 500, 100, 0, 0, 0, DRAW_MASK, DRAW_ALPHA, 500);
  Del(2, ./gfb/rule/wipe.gfb, DRAW_UTRANS, 400);
  AddLayer(7, ./gfb/anim/f, 700, 500, 0, 0, 3:100, DRAW_ANIME);
  Flash(300, 0xFFFFFF);
  Shake(1, 2);
  Wait(500, 1);
  LayerAction(1, ACT_ZOOM);
  LayerAction(1, ACT_MOVE, 150, 0, 200, 1);
  LayerAction(1, ACT_KOKU);
  Wait(100000);
}
)";

class SceneFixture : public ::testing::Test {
 protected:
  // Writes the game with $sys_dispeff as given and runs it with the input script.
  void RunScene(int dispeff, const std::string& input, const char* sceneText = kScene) {
    FileSystem fs;
    std::string g = dir_ / "game";
    WriteText(g + "/system.sce", "SetSysParam($sys_scriptfolder, ./scr);\r\nSetSysParam($sys_dispeff, " +
                                     std::to_string(dispeff) + ");\r\n");
    std::string scene;
    for (const char* c = sceneText; *c; ++c) scene += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    WriteText(g + "/scr/main.sce", scene);
    WriteScenePictures(fs, g, {.room = kRoom, .character = kChar, .big = kBig, .animStep = 0x400000});
    WriteText(dir_ / "input.txt", input);
    auto r = RunProgram({SceBinary(), "--headless", "--game", g, "--input", dir_ / "input.txt", "--until", "3000",
                         "--dump-vars", dir_ / "vars.txt", "--log", dir_ / "log.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    vars_ = ReadText(dir_ / "vars.txt");
  }
  // Pixel (x, y) of the screenshot named shot, 0x00RRGGBB.
  uint32_t Shot(const std::string& shot, int x, int y) { return shots_.Pixel(shot, x, y); }
  std::string Screenshots(std::initializer_list<std::pair<int, const char*>> at) {
    std::string s;
    for (auto [ms, name] : at) s += shots_.At(ms, name);
    return s;
  }
  bool HasVar(const std::string& line) const { return vars_.find("\n" + line + "\n") != std::string::npos; }

  TempDir dir_{"scene"};
  std::string vars_;
  ::sce::test::Screenshots shots_{dir_.path().string()};
};

int Channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

TEST_F(SceneFixture, StagedScene) {
  RunScene(1, Screenshots({{250, "blend"},
                           {520, "drawn"},
                           {700, "wipe"},
                           {930, "flash"},
                           {1300, "shake"},
                           {1650, "waiting"},
                           {1800, "zooming"},
                           {2180, "moved"},
                           {2300, "nod"},
                           {2950, "end"}}) +
                  "at 1700 click 5 5\n");
  // Half way through the blend: the character between the room and itself.
  uint32_t mid = Shot("blend", 150, 300);
  for (int sh : {0, 8, 16}) {
    int lo = std::min(Channel(kRoom, sh), Channel(kChar, sh)), hi = std::max(Channel(kRoom, sh), Channel(kChar, sh));
    EXPECT_GT(Channel(mid, sh), lo + (hi - lo) / 4) << sh;
    EXPECT_LT(Channel(mid, sh), hi - (hi - lo) / 4) << sh;
  }
  EXPECT_EQ(Shot("blend", 50, 50), kRoom);
  // Both characters in place.
  EXPECT_EQ(Shot("drawn", 150, 300), kCharShown);
  EXPECT_EQ(Shot("drawn", 550, 200), kHalfOverRoom);
  EXPECT_EQ(Shot("drawn", 750, 200), kRoom);
  // The rule (white on the right) takes the right part of the second
  // character first: green runs from 0x80 (the character) to 0x40 (the room).
  int left = Channel(Shot("wipe", 510, 110), 8), right = Channel(Shot("wipe", 690, 390), 8);
  EXPECT_LT(right, left);
  EXPECT_GE(right, 0x40);
  EXPECT_LE(left, 0x80);
  // The flash starts white and fades back.
  EXPECT_GE(Channel(Shot("flash", 50, 50), 0), 0xC0);
  EXPECT_EQ(Shot("waiting", 50, 50), kRoom);
  // Shake(1, 2): horizontal, so a black band shows at one side.
  EXPECT_TRUE(Shot("shake", 799, 300) == 0 || Shot("shake", 0, 300) == 0);
  EXPECT_EQ(Shot("shake", 400, 599) == 0, false);
  // The second character is gone (the rule transition ends at m = 255,
  // which over this darker picture reaches the room exactly).
  EXPECT_EQ(Shot("waiting", 550, 200), kRoom);
  // The animation cycles its three frames (red 0x40, 0x80, 0xC0, blended one step short).
  std::set<uint32_t> frames;
  for (const char* s : {"waiting", "zooming", "moved", "end"}) frames.insert(Shot(s, 720, 520));
  EXPECT_GE(frames.size(), 2u);
  for (uint32_t f : frames) EXPECT_TRUE(f == 0x3F0000 || f == 0x7F0000 || f == 0xBF0000) << std::hex << f;
  // The click at 1700 ended the wait; the zoom was running at 1800.
  EXPECT_NE(Shot("zooming", 99, 300), Shot("waiting", 99, 300));
  // Moved: the large picture at (150, 0).
  EXPECT_EQ(Shot("moved", 160, 300), kBigShown);
  EXPECT_EQ(Shot("moved", 140, 300), kRoom);
  EXPECT_EQ(Shot("moved", 610, 300), kBigShown);
  // Nodding: the whole picture lower, black above.
  EXPECT_EQ(Shot("nod", 400, 2), 0u);
  EXPECT_EQ(Shot("end", 400, 2), kBigShown);
  EXPECT_EQ(Shot("end", 149, 300), kRoom);
  EXPECT_EQ(Shot("end", 150, 300), kBigShown);
  EXPECT_EQ(Shot("end", 617, 599), kBigShown);
  EXPECT_EQ(Shot("end", 618, 300), kRoom);
  EXPECT_EQ(Shot("end", 50, 2), kRoom);

  EXPECT_TRUE(HasVar("$save_layer00=AddLayer(0,./gfb/bg/room.gfb,0,0,0,0,0,DRAW_NORMAL)")) << vars_;
  EXPECT_TRUE(HasVar("$save_layer01=AddLayer(1,./gfb/ch/wl_a.gfb,150,0,0,0,0,DRAW_MASK)")) << vars_;
  EXPECT_EQ(vars_.find("$save_layer02"), std::string::npos);
  EXPECT_EQ(vars_.find("$save_layer07"), std::string::npos);
}

TEST_F(SceneFixture, EffectsOffShowTheSceneAtOnce) {
  RunScene(0, Screenshots({{30, "early"}, {300, "later"}, {2950, "end"}}));
  // Everything up to the wait has happened at once: the first character
  // there, the second already wiped away, no flash, no shake.
  EXPECT_EQ(Shot("early", 150, 300), kCharShown);
  EXPECT_EQ(Shot("early", 550, 200), kRoom);
  EXPECT_EQ(Shot("early", 50, 50), kRoom);
  EXPECT_EQ(Shot("later", 50, 50), kRoom);
  EXPECT_EQ(Shot("later", 799, 300), kRoom);
  EXPECT_EQ(Shot("later", 0, 300), kRoom);
  EXPECT_EQ(Shot("end", 160, 300), kBigShown);
  EXPECT_TRUE(HasVar("$save_layer01=AddLayer(1,./gfb/ch/wl_a.gfb,150,0,0,0,0,DRAW_MASK)")) << vars_;
}

// Del names no layer (7 does not exist; with a rule mode the 5 is the rule),
// and a rule picture is missing: each transition still lasts its time and the
// next statement runs.
const char* const kNothingToDraw = R"(Title(){
  Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0);
  Del(7, DRAW_ALPHA, 100);
  SetSysParam($after_alpha, 1);
  Del(5, DRAW_UTRANS, 100);
  SetSysParam($after_rule, 1);
  Draw(3, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_NORMAL, ./gfb/rule/none.gfb, DRAW_UTRANS, 200);
  SetSysParam($after_draw, 1);
  Wait(100000);
}
)";

TEST_F(SceneFixture, TransitionsWithNothingToDrawEndOnTime) {
  RunScene(1, Screenshots({{250, "during"}, {600, "after"}}), kNothingToDraw);
  EXPECT_TRUE(HasVar("$after_alpha=1")) << vars_;
  EXPECT_TRUE(HasVar("$after_rule=1")) << vars_;
  EXPECT_TRUE(HasVar("$after_draw=1")) << vars_;
  // Without its rule the wipe is a plain fade in the second half of its time.
  EXPECT_EQ(Shot("during", 150, 300), kRoom);
  EXPECT_EQ(Shot("after", 150, 300), kCharShown);
  const std::string log = ReadText(dir_ / "log.txt");
  EXPECT_NE(log.find("\t5\t"), std::string::npos) << log;
  EXPECT_NE(log.find("none.gfb"), std::string::npos) << log;
}

}  // namespace
}  // namespace sce::test
