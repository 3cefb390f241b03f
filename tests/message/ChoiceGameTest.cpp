// The choices in a fixture game run by the headless binary: the player's
// clicks from an input script, the answers in the variable dump, the buttons
// in screenshots and the refusals in the log.
#include <gtest/gtest.h>

#include "message/MessageGame.h"
#include "support/JsonLine.h"

namespace sce::test {
namespace {

class ChoiceGame : public MessageGame {
 protected:
  void WritePictures(const std::string& heroines) {
    FileSystem fs;
    const std::string g = Game();
    WritePicture(fs, g + "/gfb/system/sel_off.gfb", 500, 40, 0x203040);
    WritePicture(fs, g + "/gfb/system/sel_on.gfb", 500, 40, 0x806020);
    WritePicture(fs, g + "/gfb/system/map.gfb", 800, 600, 0x405060);
    WritePicture(fs, g + "/gfb/bg/clock2.gfb", 800, 600, 0x808080);
    for (int k = 1; k <= 6; ++k) {
      const std::string n = std::to_string(k);
      for (int s = 1; s <= 4; ++s)
        WritePicture(fs, g + "/gfb/system/h" + n + "_0" + std::to_string(s) + ".gfb", 100, 100, 0x100000u * s + 0x10u * k);
      for (int f = 1; f <= 2; ++f)
        WritePicture(fs, g + "/gfb/system/m" + n + "_a0" + std::to_string(f) + ".gfb", 40, 40, 0x100000u * k + f);
      for (int f = 1; f <= 3; ++f)
        WritePicture(fs, g + "/gfb/system/m" + n + "_b0" + std::to_string(f) + ".gfb", 40, 40, 0x100000u * k + 0x10u * f);
    }
    std::string toml = ReadText(g + "/sce.toml") + heroines;
    WriteText(g + "/sce.toml", toml);
  }
  static std::string Heroines() {
    std::string t;
    for (int k = 1; k <= 6; ++k)
      t += "[[heroine]]\nselect_key = \"h" + std::to_string(k) + "\"\nmap_key = \"m" + std::to_string(k) +
           "\"\nmap_idle_ms = [100, 100]\nmap_reaction_ms = [100, 100, 100]\n";
    return t;
  }
  static constexpr const char* kSelectSettings =
      "SetSysParam($select_offbmp, ./gfb/system/sel_off.gfb);\nSetSysParam($select_onbmp, ./gfb/system/sel_on.gfb);\n"
      "SetSysParam($select_fontsize, 20);\nSetSysParam($select_color, 16777215);\n"
      "SetSysParam($select_width, 500);\nSetSysParam($select_height, 40);\nSetSysParam($sys_skiplock, 0);\n";
  // Within a few steps of a colour: DRAW_MASK keeps 255/256 of an opaque
  // picture, and the end of a transition may keep a step of the picture before.
  static bool Near(uint32_t p, uint32_t rgb) {
    for (int s = 0; s < 24; s += 8) {
      int a = int(p >> s & 0xFF), b = int(rgb >> s & 0xFF);
      if (a < b - 3 || a > b + 3) return false;
    }
    return true;
  }
};

TEST_F(ChoiceGame, ThreeChoicesThenTheHeroinesThenTheMap) {
  WriteGame(
      "Title(){\n"
      "  $ans = Select(はい, いいえ, たぶん);\n"
      "  $seen = $ans;\n"
      "  $who = CharSelect(1,0,1,0,1,0);\n"
      "  $place = SetMap(1,1,2,3,4,10);\n"
      "  $done = 1;\n"
      "  SetSysParam($sys_t_ans, $ans);\n  SetSysParam($sys_t_seen, $seen);\n"
      "  SetSysParam($sys_t_who, $who);\n  SetSysParam($sys_t_place, $place);\n"
      "  SetPageHook();\n"
      "}\n",
      kSelectSettings);
  WritePictures(Heroines());
  Run(Shot(300, "select") + "at 400 move 400 210\nat 450 click 400 210\n" + Shot(1700, "chars") +
          "at 1750 move 530 130\nat 1800 click 530 130\nat 1950 move 550 285\nat 2000 click 550 285\n" +
          Shot(3700, "map") + "at 3750 move 128 330\nat 3800 click 128 330\n",
      6000, "run", false, {"--text-out", dir_ / "text.jsonl"});
  EXPECT_EQ(Value(vars_, "$sys_t_ans"), "1");
  EXPECT_EQ(Value(vars_, "$sys_t_seen"), "1") << "the line after the choice sees the answer";
  EXPECT_EQ(Value(vars_, "$sys_t_who"), "3") << "the click on the disabled heroine 2 did nothing";
  EXPECT_EQ(Value(vars_, "$sys_t_place"), "2");
  EXPECT_EQ(Value(vars_, "$sys_select_taskid"), "-1");
  EXPECT_EQ(LogLines("box\t"), 0) << log_;
  // Three buttons of 40 with gaps of 10, the first at y 190, centred for 500.
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(Near(Pixel("select", 152, 192 + 50 * k), 0x203040)) << k;
    EXPECT_EQ(Pixel("select", 148, 192 + 50 * k), 0u) << k;
    EXPECT_EQ(Pixel("select", 152, 235 + 50 * k), 0u) << k;
  }
  // Heroines 2, 4 and 6 show their disabled picture.
  const int at[6][2] = {{330, 30}, {480, 80}, {500, 235}, {350, 305}, {200, 255}, {180, 100}};
  for (int k = 1; k <= 6; ++k)
    EXPECT_TRUE(Near(Pixel("chars", at[k - 1][0] + 50, at[k - 1][1] + 50), (k % 2 ? 0x100000u : 0x400000u) + 0x10u * k))
        << k;
  // The map with two heroines side by side at place 1.
  EXPECT_TRUE(Near(Pixel("map", 30, 30), 0x405060));
  EXPECT_TRUE(Near(Pixel("map", 80, 330), 0x100001));
  EXPECT_TRUE(Near(Pixel("map", 128, 330), 0x200001));
  EXPECT_TRUE(Near(Pixel("map", 658, 415), 0x600001));

  // The text stream: each choice offered, with its texts (the heroines' keys
  // for the two picture choices), and the one taken when it is taken.
  const std::string stream = ReadText(dir_ / "text.jsonl");
  const std::vector<std::string> offered = JsonLinesOfKind(stream, "choice"), taken = JsonLinesOfKind(stream, "chosen");
  ASSERT_EQ(offered.size(), 3u) << stream;
  ASSERT_EQ(taken.size(), 3u) << stream;
  const std::vector<std::string> commands = {"Select", "CharSelect", "SetMap"};
  const std::vector<std::vector<std::string>> texts = {
      {"はい", "いいえ", "たぶん"}, {"h1", "h2", "h3", "h4", "h5", "h6"}, {"m1", "m2", "m3", "m4", "m5", "m6"}};
  const std::vector<std::string> index = {"1", "3", "2"}, chosen = {"はい", "h3", "m2"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(JsonField(offered[i], "command"), commands[i]) << offered[i];
    EXPECT_EQ(JsonStrings(offered[i], "choices"), texts[i]) << offered[i];
    EXPECT_EQ(JsonField(offered[i], "script"), "./scr/main.sce") << offered[i];
    EXPECT_EQ(JsonField(offered[i], "line"), std::to_string(i == 0 ? 2 : i + 3)) << offered[i];
    EXPECT_EQ(JsonField(taken[i], "index"), index[i]) << taken[i];
    EXPECT_EQ(JsonField(taken[i], "text"), chosen[i]) << taken[i];
    // Each is taken after it is offered and before the next is.
    EXPECT_GT(stream.find(taken[i]), stream.find(offered[i]));
    if (i + 1 < 3) EXPECT_LT(stream.find(taken[i]), stream.find(offered[i + 1]));
  }
}

TEST_F(ChoiceGame, RefusalsShowABoxAndTheScriptGoesOn) {
  WriteGame(
      "Title(){\n"
      "  $a = Select();\n"
      "  $b = Select(1,2,3,4,5,6,7,8,9,10,11);\n"
      "  $c = SetMap(1,1,1,1,1,1);\n"
      "  SetSysParam($sys_t_after, 1);\n"
      "  SetPageHook();\n"
      "}\n",
      kSelectSettings);
  // The third heroine lacks her map key: the table is refused at start, naming it.
  std::string table = Heroines();
  table.replace(table.find("map_key = \"m3\"\n"), 15, "");
  WritePictures(table);
  Run("", 1000);
  EXPECT_EQ(Value(vars_, "$sys_t_after"), "1");
  EXPECT_EQ(LogLines("missing key 'heroine[2].map_key'"), 2) << "at start and at SetMap\n" << log_;
  EXPECT_EQ(LogLines("選択肢がありません"), 1) << log_;
  EXPECT_EQ(LogLines("11個"), 1) << log_;
}

}  // namespace
}  // namespace sce::test
