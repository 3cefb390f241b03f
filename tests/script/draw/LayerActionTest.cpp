// Layer actions on a headless engine.
#include "script/draw/DrawFixture.h"
#include "graphics/combine/LayerCombine.h"
#include "graphics/timer/Timer.h"

namespace sce::test {
namespace {

using LayerActions = DrawFixture;

// Gives 0 when the layer has no combine.
int KindOf(CScreen& s, int id) {
  CLayerCombine* c = s.LastCombineOf(s.FindLayer(id));
  return c ? c->Kind() : 0;
}

TEST_F(LayerActions, ZoomStepsThePictureSizeAndComesBack) {
  Start();
  Run("Draw(3, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");
  RunUntilFree();
  // Action names are accepted in either case: lower case here, upper case below.
  Run("LayerAction(3, act_zoom)");
  // The record already names the large picture and its final place while the layer itself is still
  // zooming, so a game saved meanwhile restores the end state.
  EXPECT_EQ(SaveLayer(3), "AddLayer(3,./gfb/ch/wl_a.gfb,67,-50,0,0,0,DRAW_MASK)");
  EXPECT_EQ(KindOf(Screen(), 3), combine::kZoomARGB);
  CTimer* t = engine_->gfx.tasks.At(engine_->gfx.tasks.Count() - 1);
  // The timer counts in percent of the present size, from 100 up to 117.
  EXPECT_EQ(t->StartValue(), 100);
  EXPECT_EQ(t->EndValue(), 117);
  EXPECT_TRUE(t->IsBlocking());
  uint32_t took = RunUntilFree();
  EXPECT_GE(took, 200u);
  EXPECT_LE(took, 210u);
  // The stored line ran when the zoom ended: the large picture at the zoomed place.
  RunFor(5);
  ASSERT_FALSE(ran_.empty());
  // ran_ holds only lines taken from the queue, so the end of the zoom must have queued the stored
  // line.
  EXPECT_EQ(ran_.back(), "AddLayer(3,./gfb/ch/wl_a.gfb,67,-50,0,0,0,DRAW_MASK)");
  EXPECT_EQ(Screen().FindLayer(3)->Placement(), (Rect{67, -50, 535, 652}));
  EXPECT_EQ(KindOf(Screen(), 3), combine::kARGB);

  // One size down from large runs to 86 % and lands where the medium was.
  Run("LayerAction(3, ACT_ZOOMR)");
  EXPECT_EQ(SaveLayer(3), "AddLayer(3,./gfb/ch/wm_a.gfb,100,0,0,0,0,DRAW_MASK)");
  t = engine_->gfx.tasks.At(engine_->gfx.tasks.Count() - 1);
  EXPECT_EQ(t->StartValue(), 100);
  EXPECT_EQ(t->EndValue(), 86);
  RunUntilFree();
  RunFor(5);
  // Zooming in and out again must not let the picture drift: it is back at exactly (100, 0).
  EXPECT_EQ(Screen().FindLayer(3)->Placement(), (Rect{100, 0, 500, 600}));

  // Small goes to medium at 120 %: 200 x 300 grow to trunc(239.99..) x trunc(359.99..).
  Run("Draw(4, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");
  Run("LayerAction(4, ACT_ZOOM)");
  // The picture grows around its centre: from 200 x 300 to 239 x 359 is 39 x 59 more, and half of
  // that, cut to 19 and 29, is taken from the place at (0, 0).
  EXPECT_EQ(SaveLayer(4), "AddLayer(4,./gfb/ch/wm_b.gfb,-19,-29,0,0,0,DRAW_MASK)");
}

TEST_F(LayerActions, ZoomNeedsAStoredLineWithASizeMarker) {
  Start();
  Run("AddLayer(3, ./gfb/ch/wm_a.gfb, 100, 0, 0, 0, 0, DRAW_MASK)");  // no record
  Run("LayerAction(3, ACT_ZOOM)");
  // The layer still has the combine that DRAW_MASK gave it, so no zoom was started.
  EXPECT_EQ(KindOf(Screen(), 3), combine::kARGB);
  Run("Draw(5, ./gfb/bg/room.gfb, 0, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");  // no marker
  Run("LayerAction(5, ACT_ZOOMR)");
  EXPECT_EQ(KindOf(Screen(), 5), combine::kARGB);
}

TEST_F(LayerActions, MoveGoesToTheTargetAndOnlyTheBackgroundsMoveIsSkippable) {
  Start("at 150 click 5 5\n");
  Run("Draw(3, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK, 6, ./gfb/ch/wm_a.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL, "
      "DRAW_NORMAL, 0)");
  // The numbers are x, y, duration and whether the move blocks. With a duration of 0 the layer is
  // at its target before any frame runs.
  Run("LayerAction(3, ACT_MOVE, 300, 20, 0, 0)");
  EXPECT_EQ(Screen().FindLayer(3)->Placement(), (Rect{300, 20, 500, 320}));
  EXPECT_EQ(KindOf(Screen(), 3), combine::kMoveARGB);
  EXPECT_EQ(SaveLayer(3), "AddLayer(3,./gfb/ch/ws_b.gfb,300,20,0,0,0,DRAW_MASK)");
  Run("LayerAction(6, ACT_MOVE, 10, 0, 0, 0)");
  // Layer 6 was drawn with DRAW_NORMAL and gets the move without alpha; layer 3 with DRAW_MASK
  // gets the one with it.
  EXPECT_EQ(KindOf(Screen(), 6), combine::kMove);

  // A blocking move of a scene layer is not cut short by the click at 150.
  Run("LayerAction(3, ACT_MOVE, 0, 0, 300, 1)");
  uint32_t took = RunUntilFree();
  // The lower bound is the point: had the click counted, the wait would have ended at about 150
  // ms.
  EXPECT_GE(took, 300u);
  EXPECT_EQ(Screen().FindLayer(3)->Placement().left, 0);
}

// Positions at the ends of the int range, placed and moved over time and drawn
// every frame (the sanitizer build checks that nothing overflows on the way).
TEST_F(LayerActions, HugeCoordinatesArePlacedAndMovedFarOffTheScreen) {
  Start();
  Run("AddLayer(1, ./gfb/ch/ws_b.gfb, 2147483647, -2147483648, 0, 0, 0, DRAW_MASK)");
  ASSERT_NE(Screen().FindLayer(1), nullptr);
  // Places are limited to kMaxCoordinate on either side, which leaves room to add a width or a
  // height without overflow.
  EXPECT_EQ(Screen().FindLayer(1)->Placement().left, CLayer::kMaxCoordinate);
  Run("LayerAction(1, ACT_MOVE, -2147483648, 2147483647, 300, 0)");
  RunFor(100);
  Run("Draw(2, ./gfb/ch/wm_a.gfb, 0, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");
  // This move starts about 100 ms into the 300 ms move of layer 1 and blocks for 200, so both are
  // at their targets when the wait ends.
  Run("LayerAction(2, ACT_MOVE, 2147483647, 2147483647, 200, 1)");
  RunUntilFree();
  EXPECT_EQ(Screen().FindLayer(1)->Placement().left, -CLayer::kMaxCoordinate);
  EXPECT_EQ(Screen().FindLayer(1)->Placement().top, CLayer::kMaxCoordinate);
  EXPECT_EQ(Screen().FindLayer(2)->Placement().top, CLayer::kMaxCoordinate);
  // Nothing is compared after these; they only have to run and be drawn with extreme arguments.
  for (const char* a : {"ACT_MOVEIN", "ACT_MOVEOUT", "ACT_MOVEROT", "ACT_ZOOM"})
    Run(std::string("LayerAction(2, ") + a + ", 2147483647, -2147483648, 100, 0)");
  RunFor(300);
}

TEST_F(LayerActions, BackgroundMoveEndsAtAClick) {
  Start("at 100 click 5 5\n");
  Run("LayerAction(0, ACT_MOVE, 0, 100, 1000, 1)");
  uint32_t took = RunUntilFree();
  EXPECT_LT(took, 200u);
  // A click takes the background straight to its target instead of leaving it half way.
  EXPECT_EQ(Screen().FindLayer(0)->Placement().top, 100);
}

TEST_F(LayerActions, QuietPlayersGetNoHeartbeatButStillANod) {
  Start();
  Run("Draw(3, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");
  RunUntilFree();
  engine_->SetSysString("$sys_skip", "1");
  Run("LayerAction(3, ACT_DOKI)");
  EXPECT_EQ(KindOf(Screen(), 3), combine::kARGB);
  // No timer was made, so the script is not held up either; the same goes for the blur and the
  // wave below.
  EXPECT_EQ(engine_->gfx.tasks.Count(), 0);
  Run("LayerAction(3, ACT_BLUR, 5, 300, 0, 1)");
  Run("LayerAction(3, ACT_RASTER, 300, 1)");
  EXPECT_EQ(engine_->gfx.tasks.Count(), 0);

  platform_->placements.clear();
  Run("LayerAction(3, ACT_KOKU)");
  uint32_t took = RunUntilFree();
  EXPECT_GE(took, 480u);
  EXPECT_LE(took, 530u);
  // y grows downwards, so the lowest point of the nod is the largest top.
  int lowest = 0;
  for (const Rect& r : platform_->placements) lowest = std::max(lowest, r.top);
  EXPECT_GE(lowest, 55);
  // The nod moves the whole back buffer, which must be back in its place afterwards.
  EXPECT_EQ(Screen().BackBuffer().Placement(), kScreenRect);
}

TEST_F(LayerActions, HeartbeatBlurAndWave) {
  Start();
  Run("Draw(3, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");
  RunUntilFree();
  Run("LayerAction(3, ACT_DOKI)");
  // The heartbeat uses the same combine as the zoom, but it returns to its first size.
  EXPECT_EQ(KindOf(Screen(), 3), combine::kZoomARGB);
  uint32_t took = RunUntilFree();  // grows for 100 ms and shrinks back for 100 ms
  EXPECT_GE(took, 195u);
  EXPECT_LE(took, 215u);

  // Clear removes layer 3 and leaves the room as layer 0, on which the next two actions work.
  Run("Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0)");
  RunUntilFree();
  Run("LayerAction(0, ACT_BLUR, 6, 200, 0, 1)");
  EXPECT_EQ(KindOf(Screen(), 0), combine::kBlur);
  took = RunUntilFree();  // it ends unblocked
  EXPECT_GE(took, 195u);
  EXPECT_LE(took, 215u);

  Run("LayerAction(0, ACT_RASTER, 300, 1)");
  // The wave counts as a running transition, unlike the blur, which is a combine on its layer.
  EXPECT_TRUE(Screen().TransitionRunning());
  took = RunUntilFree();
  EXPECT_GE(took, 295u);
  EXPECT_LE(took, 330u);
  RunFor(40);
  EXPECT_FALSE(Screen().TransitionRunning());
}

TEST_F(LayerActions, ActionsWithoutEffect) {
  Start();
  Run("Draw(3, ./gfb/ch/ws_b.gfb, 0, 0, 0, 0, 0, DRAW_MASK, DRAW_NORMAL, 0)");
  RunUntilFree();
  // Each name must leave the layer's combine as it was, whatever numbers follow.
  for (const char* a : {"ACT_MOVEROT", "ACT_MOVEIN", "ACT_MOVEOUT", "ACT_ROTE", "ACT_JUMP", ""}) {
    Run(std::string("LayerAction(3, ") + a + ", 1, 2, 3, 4)");
    EXPECT_EQ(KindOf(Screen(), 3), combine::kARGB) << a;
  }
  Run("LayerAction(42, ACT_DOKI)");  // no such layer
  EXPECT_EQ(engine_->gfx.tasks.Count(), 0);
  // Comes last because it does change the layer, replacing the alpha combine that the checks above
  // rely on.
  Run("LayerAction(3, ACT_NORMAL)");
  EXPECT_EQ(KindOf(Screen(), 3), combine::kNormal);
}

}  // namespace
}  // namespace sce::test
