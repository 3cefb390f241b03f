// Whole frames of the compositor (CScreen::Frame) on the headless platform:
// an idle frame, full-screen transition frames, a full-screen zoom, and ten
// character layers changing over a background. Each iteration is one frame
// one virtual millisecond after the last, presented to the headless window.
//
// Every frame benchmark also times, in the same iteration, the bare work the
// frame implies: the kernel calls on surfaces of the same sizes and one copy
// of the presented rows into a window canvas. The reported time is the
// frame's; floor_ratio is frame time over floor time, so 1.0 means the
// compositor adds nothing to its kernels. The ten-layer frame and the zoom
// also time pixman doing the same composition (pixman_ratio: frame over
// pixman). Interleaving keeps both sides under the same machine load.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <time.h>

#include <cstring>
#include <functional>

#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineRange.h"
#include "graphics/combine/LayerCombineZoom.h"
#include "graphics/screen/Screen.h"
#include "graphics/surface/Blit.h"
#include "graphics/timer/TaskList.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce {
namespace {

// Each side is timed on the thread's own CPU clock, so that time the
// scheduler gives to other processes on a busy machine counts for neither.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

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

std::unique_ptr<CLayer> RulePicture() {
  auto rule = std::make_unique<CLayer>();
  rule->CreateBlank(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      uint32_t v = uint32_t(x * 255 / 799);
      rule->Image()->SetPixel(x, y, 0xFF000000u | v << 16 | v << 8 | v);
    }
  return rule;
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
    if (mode >= DRAW_UTRANS) static_cast<CLayerCombineRange*>(t)->SetParam(RulePicture());
    screen.Snapshot();
    t->Timer(0)->StartNow();
    return t;
  }
};

// The present's floor: the rows of a region of a bottom-up surface copied
// top-down into a window canvas, as a plain memcpy per row.
struct Canvas {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight);
  void Copy(const CBmp& from, const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(pixels.data() + size_t(y) * kScreenWidth + r.left, from.Row(y) + size_t(r.left) * 4,
                  size_t(r.Width()) * 4);
    benchmark::DoNotOptimize(pixels.data());
  }
};

// Times frame, floor and (optionally) pixman in every iteration and reports
// the frame's time with the ratios.
struct Timed {
  double frame = 0, floor = 0, pixman = 0;
  template <class F>
  static double Seconds(F&& f) {
    double t0 = ThreadSeconds();
    f();
    return ThreadSeconds() - t0;
  }
  void Report(benchmark::State& state) const {
    if (floor > 0) state.counters["floor_ratio"] = frame / floor;
    if (pixman > 0) state.counters["pixman_ratio"] = frame / pixman;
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

// A transition frame restores the old picture from the snapshot, draws the
// transition's kernel over it and presents the whole screen.
void TransitionFrame(benchmark::State& state, int mode, int level) {
  Bench b;
  b.Add(0, Picture(800, 600, 1, false), DRAW_NORMAL);
  b.Frame();
  b.Add(0, Picture(800, 600, 7, false), DRAW_NORMAL);
  b.StartTransition(mode, level);
  b.Frame();  // composes the new picture once; the transition frames follow

  auto oldPicture = Picture(800, 600, 1, false), newPicture = Picture(800, 600, 7, false);
  auto back = Picture(800, 600, 0, false), rule = RulePicture();
  Canvas canvas;
  CBlit blit;
  const Rect& D = back->Image()->Bounds();
  auto floorWork = [&] {
    blit.Copy(back->Image()->Bits(), oldPicture->Image()->Bits(), D, D, D);
    if (mode >= DRAW_UTRANS)
      blit.BlendRule(back->Image()->Bits(), newPicture->Image()->Bits(), rule->Image()->Bits(), D, D, D, level);
    else
      blit.Blend(back->Image()->Bits(), newPicture->Image()->Bits(), D, D, D, level);
    canvas.Copy(*back->Image(), D);
  };

  Timed t;
  auto before = b.screen.GetStats();
  for (auto _ : state) {
    double f = Timed::Seconds([&] { b.Frame(); });
    t.frame += f;
    t.floor += Timed::Seconds(floorWork);
    state.SetIterationTime(f);
  }
  Report(state, before, b.screen.GetStats());
  t.Report(state);
  if (!b.screen.TransitionRunning()) state.SkipWithError("the transition ended during the run");
}

void BM_AlphaTransitionFrame(benchmark::State& state) { TransitionFrame(state, DRAW_ALPHA, 128); }
void BM_UtransTransitionFrame(benchmark::State& state) { TransitionFrame(state, DRAW_UTRANS, 255); }

pixman_image_t* Wrap(CLayer& l, pixman_format_code_t format) {
  CBmp& b = *l.Image();
  return pixman_image_create_bits(format, b.Width(), b.Height(), reinterpret_cast<uint32_t*>(b.Bits()), b.Width() * 4);
}

// The zoom runs back and forth between 100 % and 200 %, so its level (and
// the stretch) changes every frame. Floor: the same smoothing stretch of the
// picture onto the screen and the present copy. Pixman: a bilinear 150 %
// scale onto the screen and the copy to a back buffer.
void BM_ZoomFrame(benchmark::State& state) {
  Bench b;
  int percent[2] = {100, 200};
  CLayer* l = b.Add(0, Picture(800, 600, 1, false), DRAW_ZOOM, percent, 100);
  auto* zoom = static_cast<CLayerCombineZoom*>(b.screen.CombineOf(l, 0));
  zoom->SetParam(0, 0);
  auto timer = zoom->Timer(0);
  timer->SetId(b.tasks.NextId());
  timer->AddAction(1, timer->Id(), 3);
  b.tasks.Add(timer);
  timer->StartNow();
  b.Frame();

  auto src = Picture(800, 600, 1, false), screen = Picture(800, 600, 0, false);
  auto pxSrc = Picture(800, 600, 1, false), pxScreen = Picture(800, 600, 0, false), back = Picture(800, 600, 0, false);
  Canvas canvas;
  auto floorWork = [&] {
    // The level the frame just drew.
    StretchRect(*screen->Image(), zoom->ZoomRect(), *src->Image(), src->Image()->Bounds(), StretchMode::Halftone);
    canvas.Copy(*screen->Image(), kScreenRect);
  };
  pixman_image_t* ps = Wrap(*pxSrc, PIXMAN_x8r8g8b8);
  pixman_image_t* pc = Wrap(*pxScreen, PIXMAN_x8r8g8b8);
  pixman_image_t* pb = Wrap(*back, PIXMAN_x8r8g8b8);
  pixman_transform tr;
  pixman_transform_init_scale(&tr, pixman_double_to_fixed(1 / 1.5), pixman_double_to_fixed(1 / 1.5));
  pixman_image_set_transform(ps, &tr);
  pixman_image_set_filter(ps, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  auto pixmanWork = [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, ps, nullptr, pc, 200, 150, 0, 0, 0, 0, 800, 600);
    pixman_image_composite32(PIXMAN_OP_SRC, pc, nullptr, pb, 0, 0, 0, 0, 0, 0, 800, 600);
    benchmark::DoNotOptimize(back->Image()->Bits());
  };

  Timed t;
  auto before = b.screen.GetStats();
  for (auto _ : state) {
    double f = Timed::Seconds([&] { b.Frame(); });
    t.frame += f;
    t.floor += Timed::Seconds(floorWork);
    t.pixman += Timed::Seconds(pixmanWork);
    state.SetIterationTime(f);
  }
  Report(state, before, b.screen.GetStats());
  t.Report(state);
  pixman_image_unref(ps);
  pixman_image_unref(pc);
  pixman_image_unref(pb);
}

// Ten 400 x 600 pictures with alpha, 40 pixels apart, over a background, all
// marked changed every frame. Floor: the background copied over their union,
// the ten blends, one present copy of the union. Pixman: the same with its
// SRC and OVER operations, and the copy to a back buffer.
void BM_TenMaskLayersFrame(benchmark::State& state) {
  Bench b;
  b.Add(0, Picture(800, 600, 1, false), DRAW_NORMAL);
  CLayer* layers[10];
  for (int i = 0; i < 10; ++i) layers[i] = b.Add(10 + i, Picture(400, 600, 2 + i, true, i * 40), DRAW_MASK);
  b.Frame();

  const Rect area{0, 0, 760, 600};
  auto bg = Picture(800, 600, 1, false), comp = Picture(800, 600, 0, false), back = Picture(800, 600, 0, false);
  std::vector<std::unique_ptr<CLayer>> pictures;
  for (int i = 0; i < 10; ++i) pictures.push_back(Picture(400, 600, 2 + i, true, i * 40));
  Canvas canvas;
  CBlit blit;
  auto floorWork = [&] {
    const Rect& D = comp->Image()->Bounds();
    blit.Copy(comp->Image()->Bits(), bg->Image()->Bits(), D, bg->Placement(), area);
    for (auto& p : pictures) blit.BlendSrcAlpha(comp->Image()->Bits(), p->Image()->Bits(), D, p->Placement(), area);
    canvas.Copy(*comp->Image(), area);
  };
  // Pixman works on buffers of its own, so that no side finds its data left
  // in the cache by another.
  auto pxBg = Picture(800, 600, 1, false), pxComp = Picture(800, 600, 0, false);
  std::vector<std::unique_ptr<CLayer>> pxPictures;
  for (int i = 0; i < 10; ++i) pxPictures.push_back(Picture(400, 600, 2 + i, true));
  pixman_image_t* pbg = Wrap(*pxBg, PIXMAN_x8r8g8b8);
  pixman_image_t* pcomp = Wrap(*pxComp, PIXMAN_x8r8g8b8);
  pixman_image_t* pback = Wrap(*back, PIXMAN_x8r8g8b8);
  std::vector<pixman_image_t*> pl;
  for (auto& p : pxPictures) pl.push_back(Wrap(*p, PIXMAN_a8r8g8b8));
  auto pixmanWork = [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, pbg, nullptr, pcomp, 0, 0, 0, 0, 0, 0, 760, 600);
    for (int i = 0; i < 10; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, pl[i], nullptr, pcomp, 0, 0, 0, 0, i * 40, 0, 400, 600);
    pixman_image_composite32(PIXMAN_OP_SRC, pcomp, nullptr, pback, 0, 0, 0, 0, 0, 0, 760, 600);
    benchmark::DoNotOptimize(back->Image()->Bits());
  };

  Timed t;
  auto before = b.screen.GetStats();
  for (auto _ : state) {
    double f = Timed::Seconds([&] {
      for (CLayer* l : layers) l->AddDirty(l->Placement());
      b.Frame();
    });
    t.frame += f;
    t.floor += Timed::Seconds(floorWork);
    t.pixman += Timed::Seconds(pixmanWork);
    state.SetIterationTime(f);
  }
  Report(state, before, b.screen.GetStats());
  t.Report(state);
  for (auto* i : pl) pixman_image_unref(i);
  pixman_image_unref(pbg);
  pixman_image_unref(pcomp);
  pixman_image_unref(pback);
}

BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaTransitionFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UtransTransitionFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenMaskLayersFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sce

BENCHMARK_MAIN();
