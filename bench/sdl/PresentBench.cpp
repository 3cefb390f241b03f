// The real window on a virtual X server (Xvfb, whose OpenGL is a software
// rasteriser, as on many desktops, remote desktops and virtual machines),
// each path of painting it measured against its floor in the same process:
//   TenLayersFrame  the ten-layer frame of bench_screen presented to the real
//                   window, against the same frame on the headless platform
//                   (headless_ratio: real over headless)
//   Present         a 100 x 100 change against the whole frame, both
//                   presented to the real window (small_ratio: small over whole)
// The argument is the path: 0 chosen by the platform, 1 the streaming
// texture, 2 the window surface. Wall-clock time, as the X server's work is
// what a present waits for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "graphics/combine/DrawMode.h"
#include "graphics/screen/Screen.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/XDesktop.h"

namespace sce {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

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

// Ten 400 x 600 pictures with alpha over a background, all changed every frame.
struct TenLayers {
  CScreen screen;
  CLayer* layers[10] = {};
  explicit TenLayers(Platform& p) : screen(p) {
    Add(0, Picture(800, 600, 1, false), DRAW_NORMAL);
    for (int i = 0; i < 10; ++i) layers[i] = Add(10 + i, Picture(400, 600, 2 + i, true, i * 40), DRAW_MASK);
  }
  CLayer* Add(int id, std::unique_ptr<CLayer> l, int mode) {
    CLayer* raw = screen.AddLayer(id, std::move(l));
    screen.SetCombine(&screen.Composition(), raw, nullptr, 0, mode, false);
    return raw;
  }
  void Change() {
    for (CLayer* l : layers) l->AddDirty(l->Placement());
  }
};

// One desktop and one window for the whole run.
struct Desktop {
  xtest::Processes procs;
  std::string failure;
  Desktop() {
    if (xtest::FindProgram("Xvfb").empty() || xtest::FindProgram("openbox").empty()) {
      failure = "Xvfb or openbox is not installed";
      return;
    }
    failure = xtest::StartDesktop(procs);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  std::unique_ptr<SdlPlatform> Window(SdlPresent path) {
    SdlOptions options;
    options.present = path;
    std::unique_ptr<Platform> p = CreateSdlPlatform(options);
    if (!p) return nullptr;
    std::unique_ptr<SdlPlatform> sdl(static_cast<SdlPlatform*>(p.release()));
    if (!sdl->CreateMainWindow("bench")) return nullptr;
    // Shown and mapped before anything is timed.
    auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until) Pump(*sdl);
    return sdl;
  }
  static void Pump(Platform& p) {
    p.BeginPump();
    for (Event e; p.PollEvent(e);) {
    }
  }
};

Desktop& TheDesktop() {
  static Desktop d;
  return d;
}

SdlPresent PathOf(const benchmark::State& state) { return static_cast<SdlPresent>(state.range(0)); }

void Label(benchmark::State& state, const SdlPlatform& window) {
  state.SetLabel(window.UsesWindowSurface() ? "window surface" : "streaming texture");
}

void BM_RealWindowTenLayersFrame(benchmark::State& state) {
  Desktop& d = TheDesktop();
  if (!d.failure.empty()) return state.SkipWithError(d.failure.c_str());
  auto window = d.Window(PathOf(state));
  if (!window) return state.SkipWithError("no window");
  Label(state, *window);
  HeadlessPlatform headless{HeadlessOptions{}};
  TenLayers real(*window), offscreen(headless);
  real.screen.ResetPacing();
  double realTime = 0, headlessTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    real.Change();
    real.screen.Frame();
    double f = Seconds(t0);
    realTime += f;
    t0 = Clock::now();
    headless.Sleep(1);
    offscreen.Change();
    offscreen.screen.Frame();
    headlessTime += Seconds(t0);
    state.SetIterationTime(f);
    Desktop::Pump(*window);
  }
  if (real.screen.GetStats().skipped > 0) state.SkipWithError("frames were dropped by the pacing");
  state.counters["headless_ratio"] = realTime / headlessTime;
}

void BM_RealWindowPresent(benchmark::State& state) {
  Desktop& d = TheDesktop();
  if (!d.failure.empty()) return state.SkipWithError(d.failure.c_str());
  auto window = d.Window(PathOf(state));
  if (!window) return state.SkipWithError("no window");
  Label(state, *window);
  auto picture = Picture(800, 600, 5, false);
  const FrameView view{picture->Image()->Bits(), 800, 600};
  const Rect small{350, 250, 450, 350};
  double smallTime = 0, wholeTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    window->Present(view, kScreenRect, small);
    double s = Seconds(t0);
    smallTime += s;
    t0 = Clock::now();
    window->Present(view, kScreenRect, kScreenRect);
    wholeTime += Seconds(t0);
    state.SetIterationTime(s);
    Desktop::Pump(*window);
  }
  state.counters["small_ratio"] = smallTime / wholeTime;
  state.counters["whole_ms"] = 1000 * wholeTime / double(state.iterations());
}

BENCHMARK(BM_RealWindowTenLayersFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealWindowPresent)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sce

BENCHMARK_MAIN();
