// The screen driven frame by frame on the virtual clock while a layer fades
// in, another moves, a third zooms, and then a rule transition replaces the
// picture; the window is checked against values worked out by hand.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineRange.h"
#include "graphics/combine/LayerCombineZoom.h"
#include "graphics/timer/Timer.h"

namespace sce {
namespace {

using test::Solid;

class ScreenTimelineTest : public test::ScreenFixture {
 protected:
  void StartAll(CLayerCombine* c) {
    for (int i = 0; i < c->TimerCount(); ++i) c->Timer(i)->StartNow();
  }
};

TEST_F(ScreenTimelineTest, FadeMoveZoomThenRuleTransition) {
  constexpr uint32_t kOldBackground = 0x000064;  // blue 100
  Add(0, Solid(800, 600, 0xFF000064));
  CLayer* fade = screen.AddLayer(10, Solid(100, 100, 0xFFC8C8C8, 100, 100));
  CLayer* mover = screen.AddLayer(20, Solid(50, 50, 0xFF00FF00, 300, 300));
  CLayer* zoomed = screen.AddLayer(30, Solid(100, 100, 0xFFFF0000, 600, 50));
  StartAll(screen.SetCombine(&screen.Composition(), fade, nullptr, 1000, DRAW_ALPHA, false));
  int target[2] = {500, 300};
  StartAll(screen.SetCombine(&screen.Composition(), mover, target, 1000, DRAW_MOVE, false));
  int percent[2] = {100, 200};
  auto* zoom = static_cast<CLayerCombineZoom*>(
      screen.SetCombine(&screen.Composition(), zoomed, percent, 1000, DRAW_ZOOM, false));
  zoom->SetParam(0, 0);
  StartAll(zoom);

  Step(500);
  // Fade at level 128: 200 over (0, 0, 100) gives red and green 100, blue 100 + 100 / 2.
  EXPECT_EQ(Window(150, 150), 0x646496u);
  EXPECT_EQ(Window(99, 150), kOldBackground);
  // The move is halfway: left 400; its old place shows the background again.
  EXPECT_EQ(Window(425, 310), 0x00FF00u);
  EXPECT_EQ(Window(399, 310), kOldBackground);
  EXPECT_EQ(Window(325, 310), kOldBackground);
  // Zoom at 150 %: trunc(150 * 0.01f * 100) = 149, half growth 24: (576, 26)-(724, 174).
  EXPECT_EQ(Window(580, 30), 0xFF0000u);
  EXPECT_EQ(Window(720, 170), 0xFF0000u);
  EXPECT_EQ(Window(570, 30), kOldBackground);
  EXPECT_EQ(Window(730, 170), kOldBackground);

  Step(600);
  EXPECT_EQ(Window(150, 150), 0xC8C8C8u);  // level 256 copies
  EXPECT_EQ(Window(525, 310), 0x00FF00u);
  EXPECT_EQ(Window(475, 310), kOldBackground);
  EXPECT_EQ(Window(552, 2), 0xFF0000u);  // 200 %: half growth 49
  EXPECT_FALSE(screen.HasWork());

  // A rule transition to a red background: the rule is white on the left
  // half, black on the right.
  Add(0, Solid(800, 600, 0xFFFF0000));
  CLayerCombine* t = screen.SetCombine(&screen.BackBuffer(), &screen.Composition(), nullptr, 1024, DRAW_UTRANS, false);
  auto rule = Solid(800, 600, 0xFF000000);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 400; ++x) rule->Image()->SetPixel(x, y, 0xFFFFFFFF);
  static_cast<CLayerCombineRange*>(t)->SetParam(std::move(rule));
  screen.Snapshot();
  t->Timer(0)->StartNow();
  screen.ResetPacing();

  Step(512);
  // Level 255: the white half blends with m = 255 (red 254, blue 100 - 100), the black half is untouched.
  EXPECT_EQ(Window(50, 300), 0xFE0000u);
  EXPECT_EQ(Window(750, 500), kOldBackground);
  Step(256);
  // Level 382: the black half is at m = 127 (red 126, blue 100 - 50).
  EXPECT_EQ(Window(50, 300), 0xFE0000u);
  EXPECT_EQ(Window(750, 500), 0x7E0032u);
  EXPECT_EQ(Window(150, 150), 0xC8C8C8u);  // in both pictures: a blend of equal pixels
  Step(256);
  EXPECT_FALSE(screen.TransitionRunning());
  EXPECT_EQ(Window(750, 500), 0xFE0000u);  // the last transition frame stays until redrawn
  screen.AddDirty(Rect{700, 450, 800, 600});
  Step();
  EXPECT_EQ(Window(750, 500), 0xFF0000u);  // plainly copied now
}

}  // namespace
}  // namespace sce
