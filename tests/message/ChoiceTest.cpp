// The three choices run line by line and frame by frame in a headless engine:
// where their buttons stand, what a click assigns, and how they close.
#include <gtest/gtest.h>

#include "graphics/timer/Timer.h"
#include "message/ChoiceFixture.h"

namespace sce::test {
namespace {

// The tests share one baseline: before a choice the game has layer 0 and the window's widgets 0 to
// 2, so a choice's own widgets start at 3. When only that baseline is left, the choice has closed
// or was refused without leaving anything behind.
class Choices : public ChoiceFixture {};

// DRAW_MASK of an opaque picture keeps 255/256 of it: one step off at most.
bool Near(uint32_t pixel, uint32_t rgb) {
  // Compares the three colour bytes one by one, so a difference in one channel cannot carry into
  // the next; the top byte is ignored.
  for (int shift = 0; shift < 24; shift += 8) {
    int a = int(pixel >> shift & 0xFF), b = int(rgb >> shift & 0xFF);
    if (a < b - 1 || a > b + 1) return false;
  }
  return true;
}

// True when each channel is at least 0xF0. The button colours 0x203040 and 0x806020 fail this, so
// on a button it picks out the light text.
bool Bright(uint32_t pixel) { return (pixel & 0xF0F0F0) == 0xF0F0F0; }

// A missing layer gives an empty rectangle, so a comparison fails with a readable message instead
// of dereferencing null.
Rect PlacementOf(CScreen& s, int id) {
  CLayer* l = s.FindLayer(id);
  return l ? l->Placement() : Rect{};
}

TEST_F(Choices, SelectStacksThreeButtonsAndTheFirstAssignsOne) {
  StartGame();
  Run("$ans = Select(yes, no, maybe)");
  CEngine& e = *engine_;
  // Three rows of 40 + 10: the first at (610 - 150) / 2 - 40, centred for a width of 500.
  EXPECT_EQ(LayerIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Each button owns three layers, 1 + 3k to 3 + 3k, all at the same place. The last, for k = 2
  // and s = 2, is layer 9, which matches the id list above.
  for (int k = 0; k < 3; ++k)
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(PlacementOf(Screen(), 1 + 3 * k + s), (Rect{150, 190 + 50 * k, 650, 230 + 50 * k})) << k << s;
  EXPECT_EQ(WidgetIds(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(e.WaitStatus(), wait::kChoice);
  // The id is kept here because the parameter goes back to -1 when the choice closes, and the task
  // is looked up once more after that.
  const int task = e.GetSysInt("$sys_select_taskid");
  ASSERT_NE(e.gfx.tasks.Find(task), nullptr);
  EXPECT_FALSE(e.gfx.tasks.Find(task)->IsRunning()) << "the end task waits for the click";

  RunFor(30);
  EXPECT_TRUE(blocked_) << "the buttons hold the script";
  // Five pixels inside the first button's corner, away from the text in its middle.
  EXPECT_TRUE(Near(Pixel(155, 195), 0x203040u)) << std::hex << Pixel(155, 195);
  // The text is drawn into the middle of the picture.
  int textPixels = 0;
  for (int y = 190; y < 230; ++y)
    for (int x = 150; x < 650; ++x) textPixels += Bright(Pixel(x, y));
  EXPECT_GT(textPixels, 20);
  // The middle of the first row, which spans y 190 to 230. Its button is widget 3, so widgets 4
  // and 5 are the ones that must be disabled.
  ClickAt(400, 210);
  EXPECT_TRUE(e.gfx.tasks.Find(task)->IsRunning());
  EXPECT_EQ(Widget(4)->state, widget::kDisabled);
  EXPECT_EQ(Widget(5)->state, widget::kDisabled);
  Frame();
  EXPECT_EQ(Pixel(155, 245), 0u) << "the other choices vanish";
  EXPECT_TRUE(Near(Pixel(155, 195), 0x806020u)) << "the chosen one shows its pressed picture";
  RunUntilFree();
  EXPECT_EQ(Global("$ans"), "1");
  ASSERT_NE(RanAt("$ans=1"), std::string::npos);
  // A smaller position means the line ran earlier: the answer is assigned before the choice is
  // torn down.
  EXPECT_LT(RanAt("$ans=1"), RanAt("EndSelect")) << "the next line already sees the answer";
  EXPECT_TRUE(Ran("PlaySound(9,./ogg/se/qsave.ogg,0,0)"));
  EXPECT_EQ(e.WaitStatus(), wait::kNone);
  EXPECT_EQ(e.GetSysInt("$sys_select_taskid"), -1);
  EXPECT_EQ(WidgetIds(), (std::vector<int>{0, 1, 2})) << "the window's buttons stay";
  EXPECT_EQ(LayerIds(), (std::vector<int>{0}));
  EXPECT_EQ(e.gfx.tasks.Find(task), nullptr);
}

TEST_F(Choices, SelectThirdChoiceAndTheLimits) {
  StartGame();
  Run("$ans = Select(a, b, c)");
  RunFor(20);
  // The third row spans y 290 to 330. Answers count from 1, so it gives 3.
  ClickAt(400, 310);
  RunUntilFree();
  EXPECT_EQ(Global("$ans"), "3");

  // Nothing to choose, or more rows than the screen holds: a box, and nothing changes.
  Run("$ans = Select()");
  // With the row formula of the first test, ten rows start at (610 - 500) / 2 - 40 = 15, but
  // eleven would start at -10, above the screen.
  Run("$ans = Select(1,2,3,4,5,6,7,8,9,10,11)");
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_NE(boxes_.boxes[0].find("選択肢がありません"), std::string::npos);
  EXPECT_NE(boxes_.boxes[1].find("11"), std::string::npos);
  EXPECT_EQ(WidgetIds(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(engine_->WaitStatus(), wait::kNone);
  // Sizes a layout cannot use, however large.
  for (const char* size : {"0", "-2147483648", "2147483647"}) {
    // Zero gives no button at all, and the two int limits would overflow once gaps or row counts
    // are worked in. Each size must be refused with a box of its own.
    engine_->SetSysString("$select_height", size);
    Run("$ans = Select(a, b)");
    EXPECT_NE(boxes_.boxes.back().find("選択肢の大きさが不正です"), std::string::npos) << size;
  }
  // The height is made valid again so that the width alone causes the next refusal.
  engine_->SetSysString("$select_height", "40");
  engine_->SetSysString("$select_width", "2147483647");
  Run("$ans = Select(a, b)");
  // Boxes add up over the test: two for the counts, three for the heights and one for the width.
  EXPECT_EQ(boxes_.boxes.size(), 6u);
  engine_->SetSysString("$select_width", "500");
  EXPECT_EQ(WidgetIds(), (std::vector<int>{0, 1, 2}));
  Run("$ans = Select(1,2,3,4,5,6,7,8,9,10)");  // ten rows still fit
  // The window's three widgets and ten choices; this choice is left open.
  EXPECT_EQ(engine_->input.list.Count(), 13);
}

// Skipping stops at a choice unless $sys_skiplock keeps it going.
TEST_F(Choices, SkipStopsAtAChoiceUnlessLocked) {
  StartGame();
  CEngine& e = *engine_;
  for (const char* lock : {"0", "1"}) {
    // Set again on each pass, because the unlocked pass ends with skipping turned off.
    e.SetSysString("$sys_skipmode", "1");
    e.SetSysString("$sys_print_isskip", "1");
    e.SetSkip(1);
    // Without this check the unlocked case could pass merely because skipping had never started.
    ASSERT_EQ(e.GetSysInt("$sys_skip"), 1);
    e.SetSysString("$sys_skiplock", lock);
    Run("$ans = Select(a, b)");
    EXPECT_EQ(e.GetSysInt("$sys_skip"), lock[0] == '1' ? 1 : 0) << lock;
    // Closes the choice without a click, so that the next pass does not begin with one still open.
    e.EndSelect();
  }
}

// Heroine k's CharSelect pictures: state s (1..4) in colour 0x10 * s, 0x10 * k.
void WriteCharPictures(FileSystem& fs) {
  for (int k = 1; k <= 6; ++k)
    for (int s = 1; s <= 4; ++s)
      WritePicture(fs, "./gfb/system/h" + std::to_string(k) + "_0" + std::to_string(s) + ".gfb", 100, 100,
                   0x100000u * s + 0x10u * k);
}

TEST_F(Choices, CharSelectDisablesHeroinesWithZero) {
  StartGame();
  WriteCharPictures(platform_->Files());
  Run("$who = CharSelect(1,0,1,0,1,0)");
  RunFor(600);  // the buttons fade in
  // Top left corners of the 100 x 100 pictures; adding 50 to both gives the middle, used for the
  // pixels and the clicks.
  const int pos[6][2] = {{330, 30}, {480, 80}, {500, 235}, {350, 305}, {200, 255}, {180, 100}};
  for (int k = 1; k <= 6; ++k) {
    bool enabled = k % 2 == 1;
    // An enabled heroine shows state 1 and a disabled one state 4: heroine 1 is 0x100010, heroine
    // 2 is 0x400020.
    EXPECT_TRUE(Near(Pixel(pos[k - 1][0] + 50, pos[k - 1][1] + 50), (enabled ? 0x100000u : 0x400000u) + 0x10u * k))
        << k << std::hex << " " << Pixel(pos[k - 1][0] + 50, pos[k - 1][1] + 50);
    EXPECT_EQ(Widget(2 + k)->state, enabled ? widget::kNormal : widget::kDisabled) << k;
  }
  EXPECT_EQ(engine_->WaitStatus(), wait::kChoice);
  ClickAt(530, 130);  // heroine 2: disabled
  RunFor(600);
  EXPECT_NE(Global("$who"), "2");
  // Three window widgets and six heroines: the click on a disabled one has not closed the choice.
  EXPECT_EQ(engine_->input.list.Count(), 9);
  ClickAt(550, 285);  // heroine 3
  EXPECT_TRUE(Near(Pixel(550, 285), 0x300000u + 0x30u)) << "pressed picture";
  RunUntilFree();
  EXPECT_EQ(Global("$who"), "3");
  EXPECT_EQ(WidgetIds(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(engine_->WaitStatus(), wait::kNone);
}

TEST_F(Choices, CharSelectAndMapWithoutTheTableRefuse) {
  // These settings have no heroine table. Both commands must refuse with a box and add no layers.
  StartGame(kHeroineToml);
  Run("$who = CharSelect(1,1,1,1,1,1)");
  Run("$who = SetMap(1,1,1,1,1,1)");
  ASSERT_EQ(boxes_.boxes.size(), 2u);
  EXPECT_NE(boxes_.boxes[0].find("missing key 'heroine'"), std::string::npos) << boxes_.boxes[0];
  EXPECT_EQ(LayerIds(), (std::vector<int>{0}));
}

// Heroine k's map icons, 40 x 40: idle frame f in 0x100000 * k + f, reaction frame f in 0x100000 * k + 0x10 * f.
void WriteMapPictures(FileSystem& fs) {
  WritePicture(fs, "./gfb/system/map.gfb", 800, 600, 0x405060);
  for (int k = 1; k <= 6; ++k) {
    const std::string base = "./gfb/system/m" + std::to_string(k) + "_";
    for (int f = 1; f <= 2; ++f) WritePicture(fs, base + "a0" + std::to_string(f) + ".gfb", 40, 40, 0x100000u * k + f);
    for (int f = 1; f <= 3; ++f)
      WritePicture(fs, base + "b0" + std::to_string(f) + ".gfb", 40, 40, 0x100000u * k + 0x10u * f);
  }
}

TEST_F(Choices, SetMapPlacesIconsAndTheReactionEndsTheChoice) {
  StartGame();
  WriteMapPictures(platform_->Files());
  CEngine& e = *engine_;
  // A saved layer from before the map, put here to show that SetMap drops it from the save record
  // and enters the map as layer 0.
  e.SetSaveVar("$save_layer", 5, "AddLayer(5,./gfb/ch/wm_a.gfb,0,0,0,0,0,DRAW_MASK)");
  Run("$who = SetMap(1,1,2,3,4,10)");
  EXPECT_EQ(SaveLayer(0), "AddLayer(0,./gfb/system/map.gfb,0,0,0,0,0,DRAW_NORMAL)");
  EXPECT_EQ(SaveLayer(5), "(none)");
  // Two heroines on place 1 stand side by side.
  const int at[6][2] = {{60, 310}, {108, 310}, {164, 190}, {220, 360}, {300, 70}, {638, 395}};
  for (int k = 1; k <= 6; ++k) {
    // Each heroine has three layers at one place, for heroine 1 these are 510, 520 and 530. The
    // latter two start hidden.
    for (int layer : {509 + k, 519 + k, 529 + k})
      EXPECT_EQ(PlacementOf(Screen(), layer), (Rect{at[k - 1][0], at[k - 1][1], at[k - 1][0] + 40, at[k - 1][1] + 40}))
          << layer;
    EXPECT_EQ(Screen().FindLayer(519 + k)->IsVisible(), 0);
    EXPECT_EQ(Screen().FindLayer(529 + k)->IsVisible(), 0);
  }
  EXPECT_EQ(WidgetIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  RunFor(800);  // the clock wipe
  // The middle of heroine 2's icon, (108 + 20, 310 + 20), in her first idle frame.
  EXPECT_TRUE(Near(Pixel(128, 330), 0x200001u));
  EXPECT_TRUE(Near(Pixel(30, 30), 0x405060u));

  e.InputMouseMove(128, 330);
  RunFor(150);  // under the mouse she idles: the second frame after 100 ms
  EXPECT_TRUE(Near(Pixel(128, 330), 0x200002u)) << std::hex << Pixel(128, 330);
  e.InputClick(128, 330);
  Frame();
  Frame();
  EXPECT_TRUE(Near(Pixel(128, 330), 0x200010u)) << "her reaction";
  // The middle of heroine 1's icon, where the map's own colour must show through again.
  EXPECT_TRUE(Near(Pixel(80, 330), 0x405060u))
      << "the others are gone " << std::hex << Pixel(80, 330) << " " << Widget(3)->state;
  // Longer than the reaction's three frames of 100 ms, after which the choice can end.
  RunFor(400);
  RunUntilFree();
  EXPECT_EQ(Global("$who"), "2");
  EXPECT_TRUE(Ran("DeleteInput(3,4,5,6,7,8)"));
  // The answer is assigned before the screen is wiped to black.
  EXPECT_LT(RanAt("$who=2"), RanAt("Clear(./gfb/bg/black.gfb, ./gfb/bg/clock2.gfb, DRAW_UTRANS, 700)"));
  EXPECT_EQ(WidgetIds(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(LayerIds(), (std::vector<int>{0}));
  // The message is only built when the check fails, so the first box is not read from an empty
  // list.
  EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0];
}

TEST_F(Choices, SetMapRefusesAPlaceOffTheMap) {
  StartGame();
  WriteMapPictures(platform_->Files());
  // Place 11 is the fourth argument, after three valid ones. The refusal must leave no icons or
  // widgets of those three either. The box counts heroines from 1, while the table errors count
  // from 0.
  Run("$who = SetMap(1,2,3,11,4,5)");
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_NE(boxes_.boxes[0].find("4人目の場所 11"), std::string::npos) << boxes_.boxes[0];
  EXPECT_EQ(LayerIds(), (std::vector<int>{0}));
  EXPECT_EQ(engine_->input.list.Count(), 3);
}

// The table is checked when the game starts; the error names the key.
TEST_F(Choices, TableErrorsNameTheKey) {
  const std::string good = HeroineTable();
  // Changes the first match only, so a line that every heroine has is broken for heroine[0]. The
  // text must occur in the table: otherwise find gives npos and replace throws.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const struct {
    std::string toml;
    const char* error;
  } cases[] = {
      {replace("map_key = \"m3\"\n", ""), "missing key 'heroine[2].map_key'"},
      {replace("map_idle_ms = [100, 100]", "map_idle_ms = [100, 0]"), "'heroine[0].map_idle_ms' must be"},
      {replace("map_reaction_ms = [100, 100, 100]", "map_reaction_ms = \"x\""), "'heroine[0].map_reaction_ms' must be"},
      {good + "[[heroine]]\nselect_key = \"h7\"\n", "'heroine' must be an array of 6 tables"},
      {std::string(kHeroineToml) + "[[heroine]]\nselect_key = \"h1\"\nmap_key = \"m1\"\nmap_idle_ms = [1]\n"
                                   "map_reaction_ms = [1]\n",
       "'heroine' must be an array of 6 tables"},
  };
  for (const auto& c : cases) {
    // The previous engine is destroyed before the next game starts with its own table.
    engine_.reset();
    StartGame(c.toml);
    // One bad entry rejects the whole table: no heroines are kept, and the reason stays in
    // tableError.
    EXPECT_TRUE(engine_->msg.choice.heroines.empty()) << c.error;
    EXPECT_NE(engine_->msg.choice.tableError.find(c.error), std::string::npos) << engine_->msg.choice.tableError;
  }
  engine_.reset();
  StartGame(good);
  EXPECT_EQ(engine_->msg.choice.heroines.size(), 6u);
  // Index 4 is the fifth heroine, so the entries keep the order of the file.
  EXPECT_EQ(engine_->msg.choice.heroines[4].mapKey, "m5");
  EXPECT_EQ(engine_->msg.choice.heroines[4].reactionMs, (std::vector<int>{100, 100, 100}));
}

}  // namespace
}  // namespace sce::test
