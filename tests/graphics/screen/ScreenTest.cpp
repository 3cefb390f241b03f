#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineMove.h"
#include "graphics/timer/Timer.h"

namespace sce {
namespace {

using test::Solid;

class ScreenTest : public test::ScreenFixture {
 protected:
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 0; i < screen.LayerCount(); ++i) ids.push_back(screen.LayerAt(i)->Id());
    return ids;
  }
};

TEST_F(ScreenTest, AddLayerOrder) {
  struct Case {
    std::vector<int> added, order;
  } cases[] = {
      {{0, 10, 5, 7}, {0, 5, 7, 10}},
      {{5, 3}, {5, 3}},  // a lower id never goes below the bottom layer
      {{4, 2, 1}, {4, 1, 2}},
      {{0, 3, 1015, 1000, 2}, {0, 2, 3, 1000, 1015}},
      {{7, 7}, {7}},
  };
  for (const auto& c : cases) {
    screen.DeleteAllLayers();
    for (int id : c.added) screen.AddLayer(id, Solid(1, 1, 0));
    EXPECT_EQ(Ids(), c.order);
  }
}

TEST_F(ScreenTest, ReplacingKeepsThePositionAndMarksBothPlacements) {
  screen.AddLayer(0, Solid(800, 600, 0));
  screen.AddLayer(3, Solid(10, 10, 0, 10, 10));
  screen.AddLayer(7, Solid(1, 1, 0));
  Step();
  ASSERT_TRUE(screen.Dirty().IsEmpty());
  CLayer* fresh = screen.AddLayer(3, Solid(10, 10, 0, 100, 100));
  EXPECT_EQ(screen.IndexOf(3), 1);
  EXPECT_EQ(screen.FindLayer(3), fresh);
  EXPECT_EQ(screen.Dirty(), (Rect{10, 10, 20, 20}));
  EXPECT_EQ(fresh->Dirty(), (Rect{100, 100, 110, 110}));
}

TEST_F(ScreenTest, NextFreeId) {
  struct Case {
    std::vector<int> ids;
    int next;
  } cases[] = {{{0, 3, 1015}, 4}, {{1000, 1015}, 0}, {{}, 0}, {{0, 999, 1500}, 1000}};
  for (const auto& c : cases) {
    screen.DeleteAllLayers();
    for (int id : c.ids) screen.AddLayer(id, Solid(1, 1, 0));
    EXPECT_EQ(screen.NextFreeId(), c.next);
  }
  EXPECT_EQ(screen.RemoveLayer(12345), -1);
  EXPECT_EQ(screen.ShowLayer(12345, 0), -1);
  EXPECT_EQ(screen.FindLayer(12345), nullptr);
  EXPECT_EQ(screen.LayerAt(99), nullptr);
}

TEST_F(ScreenTest, UnchangedFrameDrawsAndPresentsNothing) {
  Add(0, Solid(800, 600, 0xFF000064));
  Add(5, Solid(100, 100, 0xFFC8C8C8, 100, 100));
  Step();
  EXPECT_EQ(Window(150, 150), 0xC8C8C8u);
  EXPECT_EQ(Window(50, 50), 0x000064u);
  auto stats = screen.GetStats();
  int presents = p.PresentCount();
  EXPECT_FALSE(screen.HasWork());
  Step(20);
  EXPECT_EQ(screen.GetStats().composed, stats.composed);
  EXPECT_EQ(screen.GetStats().presented, stats.presented);
  EXPECT_EQ(p.PresentCount(), presents);
}

TEST_F(ScreenTest, HasWorkFollowsRunningEffects) {
  Add(0, Solid(800, 600, 0xFF000064));
  CLayer* l = Add(5, Solid(100, 100, 0xFFC8C8C8, 100, 100));
  CLayerCombine* fade = screen.SetCombine(&screen.Composition(), l, nullptr, 100, DRAW_ALPHA, false);
  Step();
  EXPECT_FALSE(screen.HasWork());  // a timer nobody started changes nothing
  fade->Timer(0)->StartNow();
  EXPECT_TRUE(screen.HasWork());
  Step(10);
  fade->Timer(0)->Pause();
  Step();
  EXPECT_FALSE(screen.HasWork());
  fade->Timer(0)->Resume();
  EXPECT_TRUE(screen.HasWork());
  Step(100);
  EXPECT_FALSE(screen.HasWork());
  EXPECT_EQ(Window(150, 150), 0xC8C8C8u);
}

TEST_F(ScreenTest, HidingRecomposesTheRegionOnce) {
  Add(0, Solid(800, 600, 0xFF000064));
  Add(5, Solid(100, 100, 0xFFC8C8C8, 100, 100));
  // A layer without a combine keeps no dirty region around either.
  screen.AddLayer(6, Solid(10, 10, 0xFFFFFFFF, 700, 500));
  Step();
  screen.ShowLayer(5, 0);
  screen.ShowLayer(5, 0);
  auto composed = screen.GetStats().composed;
  Step();
  EXPECT_EQ(Window(150, 150), 0x000064u);
  EXPECT_EQ(Window(705, 505), 0x000064u);  // never drawn: no combine
  EXPECT_EQ(screen.GetStats().composed, composed + 1);
  Step(5);
  EXPECT_EQ(screen.GetStats().composed, composed + 1);
  screen.ShowLayer(5, 1);
  Step();
  EXPECT_EQ(Window(150, 150), 0xC8C8C8u);
}

TEST_F(ScreenTest, RaisedStartIndexFreezesTheLayersBelow) {
  Add(0, Solid(800, 600, 0xFF000064));
  CLayer* scene = Add(5, Solid(100, 100, 0xFFC8C8C8, 100, 100));
  Add(1500, Solid(50, 50, 0xFF00FF00, 400, 400));
  Step();
  screen.SetStartIndex(2);
  auto stats = screen.GetStats();
  scene->SetVisible(0);
  Step(3);
  EXPECT_EQ(Window(150, 150), 0xC8C8C8u);
  EXPECT_EQ(screen.GetStats().composed, stats.composed);
  EXPECT_EQ(screen.GetStats().presented, stats.presented);
  screen.SetStartIndex(0);
  Step();
  EXPECT_EQ(Window(150, 150), 0x000064u);
}

TEST_F(ScreenTest, TransitionRedrawsEveryFrameUntilItEnds) {
  Add(0, Solid(800, 600, 0xFF000064));
  Step();
  Add(0, Solid(800, 600, 0xFFFF0000));
  CLayerCombine* t = screen.SetCombine(&screen.BackBuffer(), &screen.Composition(), nullptr, 1024, DRAW_ALPHA, false);
  screen.Snapshot();
  t->Timer(0)->StartNow();
  EXPECT_TRUE(screen.HasWork());
  int presents = p.PresentCount();
  Step(512);
  // Level 128 over the old picture: red 0 + 255 * 128 / 256, blue 100 - 100 * 128 / 256.
  EXPECT_EQ(Window(400, 300), 0x7F0032u);
  EXPECT_EQ(p.PresentCount(), presents + 512);  // nothing changed, yet every frame repaints
  Step(512);
  EXPECT_FALSE(screen.TransitionRunning());
  EXPECT_EQ(screen.SnapshotLayer(), nullptr);
  EXPECT_EQ(Window(400, 300), 0xFF0000u);  // level 256 copies
  EXPECT_EQ(screen.CombineCount(), 1);     // only layer 0's own
  EXPECT_FALSE(screen.HasWork());
  presents = p.PresentCount();
  Step(5);
  EXPECT_EQ(p.PresentCount(), presents);
  screen.AddDirty(Rect{0, 0, 10, 10});
  Step();
  EXPECT_EQ(p.PresentCount(), presents + 1);  // a plain copy now
}

TEST_F(ScreenTest, LateFramesAreDropped) {
  Add(0, Solid(800, 600, 0xFF000064));
  Step();
  auto before = screen.GetStats();
  screen.ResetPacing();
  p.Sleep(100);  // 83 ms behind; each dropped frame pays back 17
  for (int i = 0; i < 6; ++i) screen.Frame();
  EXPECT_EQ(screen.GetStats().skipped - before.skipped, 5u);
  // Iterations faster than the frame never drop frames.
  before = screen.GetStats();
  Step(100);
  EXPECT_EQ(screen.GetStats().skipped, before.skipped);
}

TEST_F(ScreenTest, FirstFrameIsNotDroppedOnAnOldClock) {
  // The headless clock starts far from 0; the first frame must not count that as lateness.
  Add(0, Solid(800, 600, 0xFF000064));
  Step();
  EXPECT_EQ(screen.GetStats().skipped, 0u);
  EXPECT_EQ(Window(0, 0), 0x000064u);
}

TEST_F(ScreenTest, MovingTheBackBufferRepaintsAndBlacksOutTheUncovered) {
  Add(0, Solid(800, 600, 0xFF000064));
  Step();
  int target[2] = {40, 20};
  CLayerCombine* move = screen.SetCombine(nullptr, &screen.BackBuffer(), target, 100, DRAW_MOVE, false);
  ASSERT_TRUE(move);
  move->Timer(0)->StartNow();
  move->Timer(1)->StartNow();
  Step(100);
  EXPECT_EQ(screen.BackBuffer().Placement(), (Rect{40, 20, 840, 620}));
  EXPECT_EQ(Window(39, 300), 0u);
  EXPECT_EQ(Window(40, 300), 0x000064u);
  EXPECT_EQ(Window(400, 19), 0u);
  screen.RemoveCombines(&screen.BackBuffer());
  EXPECT_FALSE(screen.HasWork());
}

TEST_F(ScreenTest, ZoomWithoutAxisParametersIsStillDrawn) {
  Add(0, Solid(800, 600, 0xFF000064));
  Add(5, Solid(100, 100, 0xFFC8C8C8, 100, 100), DRAW_ZOOM);
  Step();
  // 100 %: one pixel in from each edge.
  EXPECT_EQ(Window(101, 101), 0xC8C8C8u);
  EXPECT_EQ(Window(100, 100), 0x000064u);
}

TEST_F(ScreenTest, RemovingALayerRemovesItsCombinesAndRedrawsItsPlace) {
  Add(0, Solid(800, 600, 0xFF000064));
  Add(5, Solid(100, 100, 0xFFC8C8C8, 100, 100));
  Step();
  EXPECT_EQ(screen.CombineCount(), 2);
  EXPECT_EQ(screen.RemoveLayer(5), 0);
  EXPECT_EQ(screen.CombineCount(), 1);
  Step();
  EXPECT_EQ(Window(150, 150), 0x000064u);
}

}  // namespace
}  // namespace sce
