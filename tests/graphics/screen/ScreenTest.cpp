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


// A page leaves hundreds of layers at once: removing them in one pass leaves
// the same layers, combines and picture as removing them one by one, a move
// on a removed layer and a combine drawing into one included.
TEST_F(ScreenTest, RemovingLayersFromAnIdMatchesRemovingThemOneByOne) {
  auto build = [](CScreen& s) {
    auto add = [&](int id, std::unique_ptr<CLayer> l, int mode, const int* params = nullptr, int duration = 0) {
      CLayer* raw = s.AddLayer(id, std::move(l));
      s.SetCombine(&s.Composition(), raw, params, duration, mode, false);
      return raw;
    };
    add(0, Solid(800, 600, 0xFF000064), DRAW_NORMAL);
    add(10, Solid(200, 200, 0x80FF0000, 50, 50), DRAW_MASK);
    for (int i = 0; i < 12; ++i) add(1500 + i, Solid(60, 60, 0xFF00FF00 + uint32_t(i), 300 + i * 30, 100), DRAW_NORMAL);
    const int to[2] = {10, 400};
    add(1520, Solid(40, 40, 0xFFFFFFFF, 700, 500), DRAW_MOVE, to, 1000);
    // A combine of a game layer that draws into a page layer.
    CLayer* target = s.FindLayer(1503);
    CLayer* source = s.AddLayer(20, Solid(10, 10, 0xFF0000FF, 0, 0));
    s.SetCombine(target, source, nullptr, 0, DRAW_NORMAL, false);
  };
  HeadlessPlatform pa{HeadlessOptions{}}, pb{HeadlessOptions{}};
  CScreen a{pa}, b{pb};
  build(a);
  build(b);
  for (CScreen* s : {&a, &b}) s->Frame();
  for (int i = a.LayerCount() - 1; i >= 0; --i)
    if (a.LayerAt(i)->Id() >= 1500) a.RemoveLayerAt(i);
  EXPECT_EQ(b.RemoveLayersFrom(1500), 13);
  EXPECT_EQ(b.RemoveLayersFrom(1500), 0);
  ASSERT_EQ(a.LayerCount(), b.LayerCount());
  for (int i = 0; i < a.LayerCount(); ++i) EXPECT_EQ(a.LayerAt(i)->Id(), b.LayerAt(i)->Id());
  EXPECT_EQ(a.CombineCount(), b.CombineCount());
  EXPECT_EQ(b.CombineCount(), 2);  // the background's and layer 10's; layer 20 drew only into the page
  pa.Sleep(1);
  pb.Sleep(1);
  a.Frame();
  b.Frame();
  EXPECT_EQ(pa.WindowPixels(), pb.WindowPixels());
}

// Below a layer that copies an opaque picture over the whole region being
// recomposed nothing into the composition needs drawing. The picture is the
// same as drawing everything: with the cover shown, hidden, smaller than the
// region, or placed off its own picture's size; and a combine below it that
// draws into another layer still runs.
TEST_F(ScreenTest, LayersUnderAnOpaqueCoverAreLeftOutWithTheSamePicture) {
  struct Case {
    const char* what;
    Rect cover;  // where the cover's 800 x 600 picture is placed
    bool visible;
  };
  const Case cases[] = {
      {"whole screen", {0, 0, 800, 600}, true},
      {"hidden", {0, 0, 800, 600}, false},
      {"shifted, leaving a strip", {0, 20, 800, 620}, true},
      {"placement of another size", {0, 0, 400, 600}, true},
  };
  for (const Case& c : cases) {
    HeadlessPlatform pc{HeadlessOptions{}};
    CScreen s{pc};
    auto add = [&](int id, std::unique_ptr<CLayer> l, int mode) {
      CLayer* raw = s.AddLayer(id, std::move(l));
      s.SetCombine(&s.Composition(), raw, nullptr, 0, mode, false);
      return raw;
    };
    add(0, Solid(800, 600, 0xFF000064), DRAW_NORMAL);
    // Layer 1 draws a mark into layer 5 (above the cover), not into the composition.
    CLayer* mark = s.AddLayer(1, Solid(10, 10, 0xFF0000FF, 0, 0));
    CLayer* cover = add(2, Solid(800, 600, 0xFF123456), DRAW_NORMAL);
    cover->SetPlacement(c.cover);
    cover->SetVisible(c.visible ? 1 : 0);
    CLayer* over = add(5, Solid(100, 100, 0x80FFFFFF, 350, 0), DRAW_MASK);
    s.SetCombine(over, mark, nullptr, 0, DRAW_NORMAL, false);
    pc.Sleep(1);
    s.Frame();
    auto at = [&](int x, int y) { return pc.WindowPixels()[size_t(y) * kScreenWidth + x] & 0xFFFFFF; };
    auto under = [&](int x, int y) {
      const bool drawn = c.visible && c.cover.Width() == 800 && c.cover.Contains(x, y);
      return drawn ? 0x123456u : 0x000064u;
    };
    // d + floor((s - d) m / 256) per channel.
    auto blend = [](uint32_t d, uint32_t src, int m) {
      uint32_t out = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const int dc = int(d >> shift & 0xFF), sc = int(src >> shift & 0xFF);
        out |= uint32_t(dc + (((sc - dc) * m) >> 8)) << shift;
      }
      return out;
    };
    for (int y : {0, 10, 19, 20, 300, 599})
      for (int x : {0, 299, 700}) EXPECT_EQ(at(x, y), under(x, y)) << c.what << " at " << x << "," << y;
    EXPECT_EQ(at(400, 50), blend(under(400, 50), 0xFFFFFF, 0x80)) << c.what;
    EXPECT_EQ(at(352, 2), blend(under(352, 2), 0x0000FF, 0xFF)) << c.what << ": the mark drawn into layer 5";
  }
}

}  // namespace
}  // namespace sce
