// Every kernel on a full 800 x 600 surface, in Mpixels/s, beside:
//   scalar  the plain reference (built without auto-vectorisation)
//   naive   the same per-pixel loops as the compiler vectorises them at -O3
//   sse2, avx2, active   the vectorised kernels
//   pixman  its nearest operation for the same job, memcpy for Copy.
// Then the drawing services over a whole frame (Effects/...), and the
// smoothing scaler's scalar, SSE2 and AVX2 passes on the same jobs
// (Halftone/<job>/<implementation>).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics/surface/Blit.h"
#include "graphics/surface/Bmp.h"
#include "graphics/surface/Halftone.h"
// The reference loops again, this time compiled with auto-vectorisation.
#include "graphics/surface/ScalarKernels.inl"

namespace {

using sce::CBlit;
using sce::Kernel;
using sce::KernelArgs;

constexpr int kW = 800, kH = 600;
constexpr double kPixels = double(kW) * kH;

struct Frame {
  std::vector<uint8_t> src, dst, rule;
  Frame() : src(size_t(kW) * kH * 4), dst(src.size()), rule(src.size()) {
    std::mt19937 rng(1);
    for (auto* v : {&src, &dst, &rule})
      for (auto& b : *v) b = uint8_t(rng());
    // Rule images are grey; make the source premultiplied-valid for pixman.
    for (size_t i = 0; i < rule.size(); i += 4) rule[i + 1] = rule[i + 2] = rule[i];
    for (size_t i = 0; i < src.size(); i += 4)
      for (int c = 0; c < 3; ++c) src[i + c] = uint8_t(src[i + c] * src[i + 3] / 255);
  }
};

Frame& TheFrame() {
  static Frame f;
  return f;
}

KernelArgs ArgsFor(Kernel k) {
  KernelArgs a;
  switch (k) {
    case Kernel::Blend:
    case Kernel::AddScaled:
    case Kernel::SubScaled:
      a.m = 160;
      break;
    case Kernel::BlendRule:
    case Kernel::AddRule:
    case Kernel::SubRule:
      a.m = 300;
      break;
    case Kernel::AddConst:
    case Kernel::SubConst:
      a.k[0] = 40, a.k[1] = 30, a.k[2] = 20, a.k[3] = 0;
      break;
    default:
      break;
  }
  return a;
}

void SetRate(benchmark::State& state) {
  state.counters["Mpix/s"] = benchmark::Counter(kPixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void RunTable(benchmark::State& state, const sce::KernelFn fn, Kernel k) {
  Frame& f = TheFrame();
  CBlit b;
  const sce::Rect full{0, 0, kW, kH};
  b.Setup(full, full, full);
  const KernelArgs args = ArgsFor(k);
  for (auto _ : state) {
    fn(b, f.dst.data(), f.src.data(), f.rule.data(), args);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// pixman's operation over the same buffers (a8r8g8b8, bottom-up rows do not
// matter to it).
struct Pixman {
  pixman_image_t *src, *dst, *opaque, *a8, *solid;
  std::vector<uint8_t> maskBits;
  Pixman() : maskBits(size_t(kW) * kH) {
    Frame& f = TheFrame();
    src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(f.src.data()), kW * 4);
    opaque = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(f.src.data()), kW * 4);
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, reinterpret_cast<uint32_t*>(f.dst.data()), kW * 4);
    for (size_t i = 0; i < maskBits.size(); ++i) maskBits[i] = f.rule[i * 4];
    a8 = pixman_image_create_bits(PIXMAN_a8, kW, kH, reinterpret_cast<uint32_t*>(maskBits.data()), kW);
    const pixman_color_t c{0, 0, 0, 0xA000};
    solid = pixman_image_create_solid_fill(&c);
    for (auto* i : {src, opaque, a8}) pixman_image_set_filter(i, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
};

Pixman& ThePixman() {
  static Pixman p;
  return p;
}

void RunPixman(benchmark::State& state, pixman_op_t op, int which) {
  Pixman& p = ThePixman();
  pixman_image_t* src = which == 1 ? p.opaque : p.src;
  pixman_image_t* mask = which == 1 || which == 3 ? p.solid : which == 2 ? p.a8 : nullptr;
  for (auto _ : state) {
    pixman_image_composite32(op, src, mask, p.dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

void RunMemcpy(benchmark::State& state) {
  Frame& f = TheFrame();
  for (auto _ : state) {
    std::memcpy(f.dst.data(), f.src.data(), f.dst.size());
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// The scaling effects over a whole frame: one call each.
void RunScaling(benchmark::State& state, int which) {
  sce::CBmp src, dst;
  src.Create(kW, kH);
  dst.Create(kW, kH);
  std::memcpy(src.Bits(), TheFrame().src.data(), src.ByteSize());
  for (auto _ : state) {
    switch (which) {
      case 0:
        sce::MosaicStretch(dst, src, 8, true);
        break;
      case 1:
        sce::MosaicStretch(dst, src, 8, false);
        break;
      case 2:
        sce::BlurStretch(dst, src, 4);
        break;
      case 3:
        benchmark::DoNotOptimize(sce::StretchSurface(src, 160, 120));
        break;
      case 4:  // a zoom to 1.5 times, centred, clipped to the frame
        sce::StretchRect(dst, {-200, -150, 1000, 750}, src, src.Bounds(), sce::StretchMode::Halftone);
        break;
      case 5:
        sce::StretchRect(dst, {-200, -150, 1000, 750}, src, src.Bounds(), sce::StretchMode::ColorOnColor);
        break;
      default:
        sce::RasterShiftRows(dst.Bits(), src.Bits(), kW, kH, 200, 30, 0.0, 0.0);
    }
    benchmark::ClobberMemory();
  }
  SetRate(state);
}

// The smoothing scaler's passes, each implementation on the same jobs: the
// full-screen zoom to 1.5 times (clipped to the frame) and a thumbnail.
void RunHalftone(benchmark::State& state, const sce::HalftoneKernels* k, int which) {
  sce::CBmp src, dst;
  src.Create(kW, kH);
  if (which == 0)
    dst.Create(kW, kH);
  else
    dst.Create(160, 120);
  std::memcpy(src.Bits(), TheFrame().src.data(), src.ByteSize());
  const sce::Rect to = which == 0 ? sce::Rect{-200, -150, 1000, 750} : dst.Bounds();
  for (auto _ : state) {
    sce::StretchHalftone(*k, dst, to, src, src.Bounds());
    benchmark::ClobberMemory();
  }
  state.counters["Mpix/s"] = benchmark::Counter(double(dst.Width()) * dst.Height() * double(state.iterations()) / 1e6,
                                                benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  struct Compare {
    Kernel k;
    const char* label;
    pixman_op_t op;
    int which;  // 0 argb source, 1 opaque source with a solid mask, 2 a8 mask, 3 argb with a solid mask
  };
  const Compare pixman[] = {
      {Kernel::Copy, "pixman_SRC", PIXMAN_OP_SRC, 0},
      {Kernel::Blend, "pixman_OVER_solid_mask", PIXMAN_OP_OVER, 1},
      {Kernel::Blend, "pixman_OVER_argb_solid_mask", PIXMAN_OP_OVER, 3},
      {Kernel::BlendSrcAlpha, "pixman_OVER_argb", PIXMAN_OP_OVER, 0},
      {Kernel::Over, "pixman_OVER_argb", PIXMAN_OP_OVER, 0},
      {Kernel::BlendRule, "pixman_OVER_a8_mask", PIXMAN_OP_OVER, 2},
      {Kernel::AddScaled, "pixman_ADD_solid_mask", PIXMAN_OP_ADD, 3},
      {Kernel::AddConst, "pixman_ADD", PIXMAN_OP_ADD, 0},
      {Kernel::SubConst, "pixman_ADD", PIXMAN_OP_ADD, 0},
  };
  std::vector<const sce::KernelTable*> tables = {&sce::ScalarKernels()};
  for (const sce::KernelTable* t : {sce::Sse2Kernels(), sce::Avx2Kernels()})
    if (t) tables.push_back(t);
  for (int i = 0; i < sce::kKernelCount; ++i) {
    const Kernel k = static_cast<Kernel>(i);
    const std::string name = sce::KernelName(k);
    for (const auto* t : tables)
      benchmark::RegisterBenchmark((name + "/" + t->name).c_str(), RunTable, t->fn[i], k);
    benchmark::RegisterBenchmark((name + "/naive").c_str(), RunTable, sce::ref::kTable[i], k);
    for (const auto& c : pixman)
      if (c.k == k) benchmark::RegisterBenchmark((name + "/" + c.label).c_str(), RunPixman, c.op, c.which);
    if (k == Kernel::Copy) benchmark::RegisterBenchmark("Copy/memcpy", RunMemcpy);
  }
  const char* scaling[] = {"Effects/MosaicStretch_n8_average", "Effects/MosaicStretch_n8_pick", "Effects/BlurStretch_n4",
                           "Effects/StretchSurface_thumbnail_160x120", "Effects/StretchRect_zoom_1.5_halftone",
                           "Effects/StretchRect_zoom_1.5_nearest", "Effects/RasterShiftRows"};
  for (int i = 0; i < 7; ++i) benchmark::RegisterBenchmark(scaling[i], RunScaling, i)->Unit(benchmark::kMillisecond);
  std::vector<const sce::HalftoneKernels*> halftone = {&sce::ScalarHalftone()};
  for (const sce::HalftoneKernels* k : {sce::Sse2Halftone(), sce::Avx2Halftone()})
    if (k) halftone.push_back(k);
  for (const auto* k : halftone) {
    benchmark::RegisterBenchmark((std::string("Halftone/zoom_1.5/") + k->name).c_str(), RunHalftone, k, 0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Halftone/thumbnail_160x120/") + k->name).c_str(), RunHalftone, k, 1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
