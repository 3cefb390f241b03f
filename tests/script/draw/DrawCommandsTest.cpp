// The drawing commands on a headless engine: layers, $save_layer records,
// transitions, Wait, Flash, Shake and Restart.
#include "script/draw/DrawFixture.h"
#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineAlpha.h"
#include "graphics/text/LayerCombineAnime.h"
#include "graphics/text/LayerCombineText.h"
#include "graphics/text/LayerText.h"
#include "graphics/timer/Timer.h"

namespace sce::test {
namespace {

using DrawCommands = DrawFixture;

constexpr uint32_t kRoom = 0x204060, kChar = 0xC08040;
// ws_b (0x40C080 at alpha 128) over the room: d + ((s - d) * 128 >> 8) per channel.
constexpr uint32_t kHalfOverRoom = 0x308070;
// The character over the room with m = 255, where a rule transition ends: one step short.
constexpr uint32_t kCharOverRoom255 = 0xBF7F40;

// The picture is read at fixed points: wm_a covers x 100 to 500, ws_b covers 500 to 700 by 100 to
// 400, and x = 50 and x = 750 lie outside both. One call must place both layers, store both
// records and start a single shared transition.
TEST_F(DrawCommands, DrawPlacesEveryGroupAndRunsOneTransition) {
  Start();
  Run("Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0)");
  RunUntilFree();
  EXPECT_EQ(Pixel(150, 300), kRoom);
  // Two groups, the transition mode and its duration: 20 tokens.
  Run("Draw(1, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_NORMAL, 2, ./gfb/ch/ws_b.gfb, 500, 100, 0, 0, 0, DRAW_MASK, "
      "DRAW_ALPHA, 500)");
  EXPECT_EQ(LayerIds(), (std::vector<int>{0, 1, 2}));
  // A Rect holds left, top, right and bottom, so 200 x 300 at (500, 100) ends at (700, 400).
  EXPECT_EQ(Screen().FindLayer(2)->Placement(), (Rect{500, 100, 700, 400}));
  // The record is itself an AddLayer line without spaces, so running it puts the layer back. It
  // holds the layer's own mode, not the mode or duration of the transition.
  EXPECT_EQ(SaveLayer(1), "AddLayer(1,./gfb/ch/wm_a.gfb,100,0,0,0,0,DRAW_NORMAL)");
  EXPECT_EQ(SaveLayer(2), "AddLayer(2,./gfb/ch/ws_b.gfb,500,100,0,0,0,DRAW_MASK)");
  ASSERT_TRUE(Screen().TransitionRunning());
  // Two groups still make one timer, which holds the script and which a click must not shorten.
  ASSERT_EQ(engine_->gfx.tasks.Count(), 1);
  CTimer* t = engine_->gfx.tasks.At(0);
  EXPECT_TRUE(t->IsBlocking());
  EXPECT_FALSE(t->IsSkippable());

  // Half way the new picture is blended over the old one with the level the transition read.
  RunFor(250);
  auto* blend = dynamic_cast<CLayerCombineAlpha*>(Screen().CombineOf(&Screen().Composition(), 0));
  ASSERT_TRUE(blend);
  // The level is read back rather than assumed, because frames need not fall exactly on 250 ms.
  // The tolerance covers that, and the exact colour is then worked out from the level really used.
  int m = blend->Level();
  EXPECT_NEAR(m, 128, 12);
  auto mix = [m](uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int sh = 0; sh < 24; sh += 8) {
      int sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
      // The difference is negative where the new channel is darker, and the shift rounds down.
      // With m = 255 red goes from 32 towards 192 and stops at 191, but blue goes from 96 to 64
      // exactly, as -8160 >> 8 is -32.
      out |= uint32_t((dc + ((sc - dc) * m >> 8)) & 0xFF) << sh;
    }
    return out;
  };
  EXPECT_EQ(Pixel(150, 300), mix(kChar, kRoom));
  EXPECT_EQ(Pixel(50, 300), kRoom);

  // About 250 of the 500 ms are already gone, so at most 300 may be left.
  uint32_t waited = RunUntilFree();
  EXPECT_LE(waited, 300u);
  EXPECT_FALSE(Screen().TransitionRunning());
  // A few more frames show the settled picture: after DRAW_ALPHA the character has its exact
  // colour, not one step less.
  RunFor(20);
  EXPECT_EQ(Pixel(150, 300), kChar);
  EXPECT_EQ(Pixel(550, 200), kHalfOverRoom);
  EXPECT_EQ(Pixel(750, 200), kRoom);
}

TEST_F(DrawCommands, DelTakesTheRuleByMode) {
  Start();
  Run("AddLayer(5, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK)");
  // AddLayer run as a line leaves no record, so the test stores one by hand to see whether Del
  // removes it along with the layer.
  engine_->SetSaveVar("$save_layer", 5, "AddLayer(5,./gfb/ch/ws_b.gfb,0,0,0,0,0,DRAW_MASK)");
  EXPECT_EQ(SaveLayer(5), "AddLayer(5,./gfb/ch/ws_b.gfb,0,0,0,0,0,DRAW_MASK)");
  // With a rule mode the first argument is the rule: no layer is named.
  Run("Del(5, DRAW_UTRANS, 1000)");
  EXPECT_NE(Screen().FindLayer(5), nullptr);
  // The first Del has started a transition of its own, which has to finish before the next one is
  // timed.
  RunUntilFree();
  // With layer, rule, mode and duration all given, the 5 names the layer again.
  Run("Del(5, ./gfb/rule/wipe.gfb, DRAW_UTRANS, 1000)");
  EXPECT_EQ(Screen().FindLayer(5), nullptr);
  EXPECT_EQ(SaveLayer(5), "(none)");
  EXPECT_TRUE(Screen().TransitionRunning());
  uint32_t took = RunUntilFree();
  EXPECT_GE(took, 1000u);
  EXPECT_LE(took, 1005u);
  // DRAW_NONE: no transition.
  Run("AddLayer(6, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK)");
  Run("Del(6, DRAW_NONE, 1000)");
  // Checked without running a frame: the layer is gone as soon as the line returns.
  EXPECT_EQ(Screen().FindLayer(6), nullptr);
  EXPECT_FALSE(Screen().TransitionRunning());
}

TEST_F(DrawCommands, TransitionsEndOnTimeWhateverTheyHaveToDraw) {
  Start();
  Run("Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0)");
  RunUntilFree();
  RunFor(20);
  struct Case {
    const char* line;
    uint32_t after;  // at (150, 300) once it has ended
  };
  const Case cases[] = {
      {"Del(7, DRAW_ALPHA, 100)", kRoom},   // no layer 7: the picture does not change
      {"Del(5, DRAW_UTRANS, 100)", kRoom},  // the 5 is the rule, which does not exist
      {"Del(5, ./gfb/rule/none.gfb, DRAW_UTRANS_ADD, 100)", kRoom},
      // A missing rule over a changed picture: the new one is there at the end.
      {"Draw(1, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_NORMAL, ./gfb/rule/none.gfb, DRAW_UTRANS, 100)",
       kCharOverRoom255},
  };
  // The order of the cases matters: the first three expect the bare room, and the last one leaves
  // layer 1 on the screen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Run(c.line);
    ASSERT_TRUE(Screen().TransitionRunning());
    uint32_t took = RunUntilFree();
    // The lower bound matters as much as the upper: with a missing rule or an unchanged picture
    // the transition must still last its 100 ms, since scripts are paced by it.
    EXPECT_GE(took, 100u);
    EXPECT_LE(took, 105u);
    EXPECT_FALSE(Screen().TransitionRunning());
    // The finished timer must be gone from the task list, or it would run on into the next case.
    EXPECT_EQ(engine_->gfx.tasks.Count(), 0);
    RunFor(5);
    EXPECT_EQ(Pixel(150, 300), c.after) << std::hex << Pixel(150, 300);
  }
}

TEST_F(DrawCommands, ClearKeepsTheBackgroundAndSystemLayers) {
  Start();
  // 999 and 1015 lie on either side of the limit between scene layers, which Clear removes, and
  // system layers, which it keeps.
  for (int id : {3, 999, 1015}) {
    Run("AddLayer(" + std::to_string(id) + ", ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK)");
    // The value does not matter, only whether the record is still there after Clear.
    engine_->SetSaveVar("$save_layer", id, "x");
  }
  Run("Clear(./gfb/bg/sky.gfb, DRAW_ALPHA, 0)");
  EXPECT_EQ(LayerIds(), (std::vector<int>{0, 1015}));
  EXPECT_EQ(SaveLayer(3), "(none)");
  EXPECT_EQ(SaveLayer(999), "(none)");
  EXPECT_EQ(SaveLayer(0), "AddLayer(0,./gfb/bg/sky.gfb,0,0,0,0,0,DRAW_NORMAL)");
  // A clear through white leaves white as the background to restore.
  Run("Clear(./gfb/bg/room.gfb, DRAW_ADD, 500)");
  EXPECT_EQ(SaveLayer(0), "AddLayer(0,./gfb/bg/white.gfb,0,0,0,0,0,DRAW_NORMAL)");
  RunUntilFree();
  // Subtracting goes through black, so black.gfb is stored and not the room named in the line. The
  // same holds when a rule is given.
  Run("Clear(./gfb/bg/room.gfb, ./gfb/rule/wipe.gfb, DRAW_UTRANS_SUB, 300)");
  EXPECT_EQ(SaveLayer(0), "AddLayer(0,./gfb/bg/black.gfb,0,0,0,0,0,DRAW_NORMAL)");
}

TEST_F(DrawCommands, EffectsOffChangeThePictureAtOnce) {
  Start();
  // Start switches the effects on, so they are switched off here, after it.
  engine_->SetSysString("$sys_dispeff", "0");
  Run("Clear(./gfb/bg/room.gfb, DRAW_ALPHA, 800)");
  EXPECT_LE(RunUntilFree(), 5u);
  Run("Draw(1, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_NORMAL, ./gfb/rule/wipe.gfb, DRAW_UTRANS, 800)");
  EXPECT_LE(RunUntilFree(), 5u);
  RunFor(20);
  // Even without a visible transition the rule mode ends at level 255, so the colour stays one
  // step short. The DRAW_ALPHA case below gets back to the exact room colour.
  EXPECT_EQ(Pixel(150, 300), kCharOverRoom255);
  Run("Del(1, DRAW_ALPHA, 800)");
  EXPECT_LE(RunUntilFree(), 5u);
  RunFor(20);
  EXPECT_EQ(Pixel(150, 300), kRoom);
  // Flash and Shake do nothing at all.
  Run("Flash(500, 0xFFFFFF)");
  EXPECT_FALSE(Screen().TransitionRunning());
  // Shake presents its frames and lets time pass inside Run, so an unchanged clock and an
  // unchanged number of presents prove that it did nothing.
  uint32_t before = platform_->Elapsed();
  size_t presents = platform_->placements.size();
  Run("Shake(2)");
  EXPECT_EQ(platform_->Elapsed(), before);
  EXPECT_EQ(platform_->placements.size(), presents);
}

TEST_F(DrawCommands, SkippingMakesTransitionsInstantAndWaitsVanish) {
  Start();
  engine_->SetSysString("$sys_skip", "1");
  Run("Clear(./gfb/bg/room.gfb, DRAW_ALPHA, 800)");
  EXPECT_LE(RunUntilFree(), 5u);
  Run("Wait(500)");
  // Read before any frame runs: Wait makes no timer at all here, rather than a very short one.
  EXPECT_EQ(engine_->gfx.tasks.Count(), 0);
}

// The first wait covers about 0 to 500 ms, so the click at 100 falls into it and must be ignored.
// The second starts at about 500, and the click at 700 ends it after some 200 ms, hence the limit
// of 250.
TEST_F(DrawCommands, WaitIsShortenedByAClickOnlyWhenSkippable) {
  Start("at 100 click 10 10\nat 700 click 10 10\n");
  Run("Wait(500)");
  ASSERT_EQ(engine_->gfx.tasks.Count(), 1);
  EXPECT_TRUE(engine_->gfx.tasks.At(0)->IsBlocking());
  uint32_t a = RunUntilFree();
  EXPECT_GE(a, 500u);
  EXPECT_LE(a, 502u);
  Run("Wait(500, 1)");
  uint32_t b = RunUntilFree();  // the click at 700 ends it
  EXPECT_LT(b, 250u);
  EXPECT_EQ(engine_->gfx.tasks.Count(), 0);  // released
  Run("Wait(0)");
  EXPECT_LE(RunUntilFree(), 5u);
}

TEST_F(DrawCommands, FlashFadesFromTheColourBack) {
  Start();
  Run("Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0)");
  RunUntilFree();
  Run("Flash(400, 0xFF0000)");
  ASSERT_TRUE(Screen().TransitionRunning());
  // The flash's timer is the one added last.
  CTimer* t = engine_->gfx.tasks.At(engine_->gfx.tasks.Count() - 1);
  EXPECT_EQ(t->StartValue(), 255);  // reversed: from the colour back to the picture
  EXPECT_EQ(t->EndValue(), 0);
  Frame();
  Frame();
  // Only red is added (the script colour is 0xRRGGBB).
  uint32_t p = Pixel(300, 300);
  // Hardly any time has passed, so the level is still near 255 and lifts red from 0x20 to almost
  // full.
  EXPECT_GE(p >> 16, 0xF0u);
  // Green and blue keep the room's 0x4060. If the script colour were read with red and blue
  // swapped, blue would rise instead.
  EXPECT_EQ(p & 0xFFFF, kRoom & 0xFFFF);
  RunUntilFree();
  RunFor(20);
  EXPECT_EQ(Pixel(300, 300), kRoom);
}

// One shake takes 320 ms, so Shake(2) takes 640. The second argument picks the direction: 1 moves
// only up and down, 2 only sideways, and 7 gives the same first position as leaving it out.
TEST_F(DrawCommands, ShakeMovesThePictureAndPumps) {
  struct Case {
    std::string line;
    uint32_t ms;
    Rect first;
  } cases[] = {
      {"Shake(2)", 640, {-40, -40, 760, 560}},
      {"Shake(1, 2)", 320, {-60, 0, 740, 600}},
      {"Shake(1, 1)", 320, {0, -40, 800, 560}},
      {"Shake(1, 7)", 320, {-40, -40, 760, 560}},
  };
  Start();
  for (const auto& c : cases) {
    // Emptied for each case, so that front() is the first shifted position of this shake.
    platform_->placements.clear();
    uint32_t before = platform_->Elapsed();
    Run(c.line);
    uint32_t took = platform_->Elapsed() - before;
    EXPECT_GE(took, c.ms) << c.line;
    EXPECT_LE(took, c.ms + 8) << c.line;
    ASSERT_FALSE(platform_->placements.empty());
    EXPECT_EQ(platform_->placements.front(), c.first) << c.line;
    // The last present must be back in place, or the following frames would stay displaced.
    EXPECT_EQ(platform_->placements.back(), kScreenRect) << c.line;
    EXPECT_EQ(Screen().BackBuffer().Placement(), kScreenRect);
    if (c.line == "Shake(1, 2)") {
      for (const Rect& r : platform_->placements) EXPECT_EQ(r.top, 0);
    }
  }
}

TEST_F(DrawCommands, AnimatedLayerLoops) {
  Start();
  // The text 3:100 asks for three frames of 100 ms each.
  Run("AddLayer(7, ./gfb/anim/f, 20, 30, 0, 0, 3:100, DRAW_ANIME)");
  CLayer* l = Screen().FindLayer(7);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Placement(), (Rect{20, 30, 70, 70}));
  auto* anime = dynamic_cast<CLayerCombineAnimeARGB*>(Screen().LastCombineOf(l));
  ASSERT_TRUE(anime);
  EXPECT_EQ(anime->FrameCount(), 3);
  ASSERT_EQ(engine_->gfx.tasks.Count(), 1);
  CTimer* t = engine_->gfx.tasks.At(0);
  // The animation loops without end, so a blocking timer would hold up the script for good.
  EXPECT_FALSE(t->IsBlocking());
  std::vector<uint32_t> seen;
  for (int i = 0; i < 7; ++i) {
    RunFor(100);
    seen.push_back(Pixel(40, 50) >> 16);
  }
  // Frames 1, 2, 3 over and over: red 0x10, 0x20, 0x30 blended by their
  // alpha of 255 over black, one step short (15, 31, 47).
  for (size_t i = 0; i < seen.size(); ++i) {
    ASSERT_TRUE(seen[i] == 15 || seen[i] == 31 || seen[i] == 47) << seen[i];
    // Adding 1 and dividing by 16 turns 15, 31, 47 into frames 1, 2, 3, and n % 3 + 1 is the frame
    // after n: 1 to 2, 2 to 3, 3 to 1. Only the order is checked, not which frame is seen first.
    if (i > 0) EXPECT_EQ((seen[i] + 1) / 16, (seen[i - 1] + 1) / 16 % 3 + 1) << i;
  }
  // A frame text without a duration still loads every frame.
  Run("AddLayer(8, ./gfb/anim/f, 0, 0, 0, 0, 2, DRAW_ANIME)");
  EXPECT_EQ(dynamic_cast<CLayerCombineAnime*>(Screen().LastCombineOf(Screen().FindLayer(8)))->FrameCount(), 2);
}

TEST_F(DrawCommands, MissingPictureIsReported) {
  Start();
  Run("AddLayer(4, ./gfb/ch/nothing.gfb, 0, 0, 0, 0, 0, DRAW_MASK)");
  EXPECT_EQ(Screen().FindLayer(4), nullptr);
  Run("Draw(4, ./gfb/ch/nothing.gfb, 0, 0, 0, 0, 0, DRAW_MASK, 5, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK, "
      "DRAW_ALPHA, 10)");
  // The group with the missing picture is skipped, and the group after it is still placed. Layer 0
  // is the background from Start.
  EXPECT_EQ(LayerIds(), (std::vector<int>{0, 5}));
}

TEST_F(DrawCommands, RestartReplaysTheTextSpeedSample) {
  Start();
  engine_->pages.SetCurrent(page::kConfig);
  engine_->SetSysString("$Print_wait", "30");
  // This text only gives the size of the layer; a second one is made below because the combine
  // takes ownership of it.
  CLayerText text(platform_->Fonts());
  text.SetFont(16, 0, "");
  ASSERT_TRUE(text.Render("ABCD", 0, 0, 0x000000));
  auto shown = std::make_unique<CLayer>();
  shown->CreateBlank(text.Image()->Width(), text.Image()->Height());
  // The screen owns the layer from here on, and the raw pointer it returns is used for the checks.
  CLayer* layer = Screen().AddLayer(1611, std::move(shown));
  auto* reveal = dynamic_cast<CLayerCombineText*>(
      Screen().SetCombine(&Screen().Composition(), layer, nullptr, 10, DRAW_TEXT, false));
  ASSERT_TRUE(reveal);
  auto prepared = std::make_unique<CLayerText>(platform_->Fonts());
  prepared->SetFont(16, 0, "");
  prepared->Render("ABCD", 0, 0, 0x000000);
  // Copied before the text is moved, because afterwards prepared is null.
  std::vector<Rect> rects = prepared->GlyphRects();
  reveal->SetParam(std::move(prepared), rects);
  reveal->Timer(0)->StartNow();
  RunFor(50);
  // All four letters are out, so a restart has something to undo.
  EXPECT_EQ(reveal->NextGlyph(), 4);
  Run("Restart()");
  EXPECT_EQ(reveal->NextGlyph(), 0);
  EXPECT_EQ(reveal->Timer(0)->Duration(), 240);
  // A colorref keeps blue in its high byte and a pixel keeps red there, so 0xFFDCDC becomes
  // 0xDCDCFF.
  EXPECT_EQ(layer->Image()->PixelAt(0, 0), 0x00DCDCFFu);  // colorref 0xFFDCDC, alpha 0
  // 100 of 240 ms leaves the text part way, past the first letter but before the last.
  RunFor(100);
  EXPECT_GT(reveal->NextGlyph(), 0);
  EXPECT_LT(reveal->NextGlyph(), 4);
  // Only on the configuration page.
  engine_->pages.SetCurrent(page::kGame);
  // Longer than the 240 ms, so every letter is out again and a restart would show as a count below
  // 4.
  RunFor(300);
  Run("Restart()");
  EXPECT_EQ(reveal->NextGlyph(), 4);
}

}  // namespace
}  // namespace sce::test
