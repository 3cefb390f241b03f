// Whole frames of the compositor (CScreen::Frame) on the headless platform:
// an idle frame, full-screen transition frames, a full-screen zoom, and ten
// character layers changing over a background. Each iteration is one frame
// one virtual millisecond after the last, presented to the headless window.
// Two pixman runs of the same pixel work give a reference.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineRange.h"
#include "graphics/combine/LayerCombineZoom.h"
#include "graphics/screen/Screen.h"
#include "graphics/timer/TaskList.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce {
namespace {

// A picture with some variety so no kernel meets only one value.
std::unique_ptr<CLayer> Picture(int w, int h, uint32_t seed, bool withAlpha, int x = 0, int y = 0) {
  auto l = std::make_unique<CLayer>();
  l->CreateBlank(w, h);
  uint32_t s = seed;
  for (int j = 0; j < h; ++j) {
    uint32_t* row = reinterpret_cast<uint32_t*>(l->Image()->Row(j));
    for (int i = 0; i < w; ++i) {
      s = s * 1664525u + 1013904223u;
      uint32_t alpha = withAlpha ? ((i * 255 / w) << 24) : 0xFF000000u;
      row[i] = alpha | (s >> 8 & 0xFFFFFF);
    }
  }
  l->MoveTo(x, y);
  return l;
}

struct Bench {
  HeadlessPlatform p{HeadlessOptions{}};
  CScreen screen{p};
  CTaskList tasks;

  CLayer* Add(int id, std::unique_ptr<CLayer> l, int mode, const int* params = nullptr, int duration = 0) {
    CLayer* raw = screen.AddLayer(id, std::move(l));
    screen.SetCombine(&screen.Composition(), raw, params, duration, mode, false);
    return raw;
  }
  void Frame() {
    p.Sleep(1);
    tasks.Update(nullptr);
    screen.Frame();
  }
  // A transition that stays at a middle level for the whole run.
  CLayerCombine* StartTransition(int mode, int level) {
    int params[2] = {level, level + 1};
    CLayerCombine* t = screen.SetCombine(&screen.BackBuffer(), &screen.Composition(), params, 1 << 30, mode, false);
    if (mode >= DRAW_UTRANS) {
      auto rule = std::make_unique<CLayer>();
      rule->CreateBlank(800, 600);
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
          uint32_t v = uint32_t(x * 255 / 799);
          rule->Image()->SetPixel(x, y, 0xFF000000u | v << 16 | v << 8 | v);
        }
      static_cast<CLayerCombineRange*>(t)->SetParam(std::move(rule));
    }
    screen.Snapshot();
    t->Timer(0)->StartNow();
    return t;
  }
};

void Report(benchmark::State& state, const CScreen::Stats& before, const CScreen::Stats& after) {
  double n = double(state.iterations());
  state.counters["composed/frame"] = double(after.composed - before.composed) / n;
  state.counters["presents/frame"] = double(after.presented - before.presented) / n;
}

void BM_IdleFrame(benchmark::State& state) {
  Bench b;
  b.Add(0, Picture(800, 600, 1, false), DRAW_NORMAL);
  for (int i = 0; i < 10; ++i) b.Add(10 + i, Picture(400, 600, 2 + i, true, i * 40), DRAW_MASK);
  b.Frame();
  auto before = b.screen.GetStats();
  for (auto _ : state) b.Frame();
  auto after = b.screen.GetStats();
  Report(state, before, after);
  if (after.composed != before.composed || after.presented != before.presented)
    state.SkipWithError("an idle frame drew or presented something");
}

void TransitionFrame(benchmark::State& state, int mode, int level) {
  Bench b;
  b.Add(0, Picture(800, 600, 1, false), DRAW_NORMAL);
  b.Frame();
  b.Add(0, Picture(800, 600, 7, false), DRAW_NORMAL);
  b.StartTransition(mode, level);
  b.Frame();  // composes the new picture once; the transition frames follow
  auto before = b.screen.GetStats();
  for (auto _ : state) b.Frame();
  Report(state, before, b.screen.GetStats());
  if (!b.screen.TransitionRunning()) state.SkipWithError("the transition ended during the run");
}

void BM_AlphaTransitionFrame(benchmark::State& state) { TransitionFrame(state, DRAW_ALPHA, 128); }
void BM_UtransTransitionFrame(benchmark::State& state) { TransitionFrame(state, DRAW_UTRANS, 255); }

void BM_ZoomFrame(benchmark::State& state) {
  Bench b;
  int percent[2] = {100, 200};
  CLayer* l = b.Add(0, Picture(800, 600, 1, false), DRAW_ZOOM, percent, 100);
  auto* zoom = static_cast<CLayerCombineZoom*>(b.screen.CombineOf(l, 0));
  zoom->SetParam(0, 0);
  // Back and forth between 100 % and 200 %: the level changes every frame.
  auto timer = zoom->Timer(0);
  timer->SetId(b.tasks.NextId());
  timer->AddAction(1, timer->Id(), 3);
  b.tasks.Add(timer);
  timer->StartNow();
  b.Frame();
  auto before = b.screen.GetStats();
  for (auto _ : state) b.Frame();
  Report(state, before, b.screen.GetStats());
}

void BM_TenMaskLayersFrame(benchmark::State& state) {
  Bench b;
  b.Add(0, Picture(800, 600, 1, false), DRAW_NORMAL);
  CLayer* layers[10];
  for (int i = 0; i < 10; ++i) layers[i] = b.Add(10 + i, Picture(400, 600, 2 + i, true, i * 40), DRAW_MASK);
  b.Frame();
  auto before = b.screen.GetStats();
  for (auto _ : state) {
    for (CLayer* l : layers) l->AddDirty(l->Placement());
    b.Frame();
  }
  Report(state, before, b.screen.GetStats());
}

// The same pixel work done with pixman, as a reference: the background
// copied, ten layers composited over it, the result copied to a back buffer.
pixman_image_t* Wrap(CLayer& l, pixman_format_code_t format) {
  CBmp& b = *l.Image();
  return pixman_image_create_bits(format, b.Width(), b.Height(), reinterpret_cast<uint32_t*>(b.Bits()), b.Width() * 4);
}

void BM_PixmanTenMaskLayers(benchmark::State& state) {
  auto bg = Picture(800, 600, 1, false);
  auto comp = Picture(800, 600, 0, false);
  auto back = Picture(800, 600, 0, false);
  std::vector<std::unique_ptr<CLayer>> layers;
  for (int i = 0; i < 10; ++i) layers.push_back(Picture(400, 600, 2 + i, true));
  pixman_image_t* pbg = Wrap(*bg, PIXMAN_x8r8g8b8);
  pixman_image_t* pcomp = Wrap(*comp, PIXMAN_x8r8g8b8);
  pixman_image_t* pback = Wrap(*back, PIXMAN_x8r8g8b8);
  std::vector<pixman_image_t*> pl;
  for (auto& l : layers) pl.push_back(Wrap(*l, PIXMAN_a8r8g8b8));
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, pbg, nullptr, pcomp, 0, 0, 0, 0, 0, 0, 760, 600);
    for (int i = 0; i < 10; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, pl[i], nullptr, pcomp, 0, 0, 0, 0, i * 40, 0, 400, 600);
    pixman_image_composite32(PIXMAN_OP_SRC, pcomp, nullptr, pback, 0, 0, 0, 0, 0, 0, 760, 600);
    benchmark::DoNotOptimize(back->Image()->Bits());
  }
  for (auto* i : pl) pixman_image_unref(i);
  pixman_image_unref(pbg);
  pixman_image_unref(pcomp);
  pixman_image_unref(pback);
}

// A bilinear 150 % scale of a full-screen picture into the screen, and the copy to the back buffer.
void BM_PixmanZoom(benchmark::State& state) {
  auto src = Picture(800, 600, 1, false);
  auto comp = Picture(800, 600, 0, false);
  auto back = Picture(800, 600, 0, false);
  pixman_image_t* ps = Wrap(*src, PIXMAN_x8r8g8b8);
  pixman_image_t* pc = Wrap(*comp, PIXMAN_x8r8g8b8);
  pixman_image_t* pb = Wrap(*back, PIXMAN_x8r8g8b8);
  pixman_transform t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(1 / 1.5), pixman_double_to_fixed(1 / 1.5));
  pixman_image_set_transform(ps, &t);
  pixman_image_set_filter(ps, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, ps, nullptr, pc, 200, 150, 0, 0, 0, 0, 800, 600);
    pixman_image_composite32(PIXMAN_OP_SRC, pc, nullptr, pb, 0, 0, 0, 0, 0, 0, 800, 600);
    benchmark::DoNotOptimize(back->Image()->Bits());
  }
  pixman_image_unref(ps);
  pixman_image_unref(pc);
  pixman_image_unref(pb);
}

BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaTransitionFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UtransTransitionFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenMaskLayersFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanTenMaskLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanZoom)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sce

BENCHMARK_MAIN();
