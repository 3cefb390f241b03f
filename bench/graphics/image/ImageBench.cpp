// Loading an 800 x 600 picture: GFB with LZSS (plain and scrambled), GFB
// stored raw, and a JPEG decode of the same picture, all from memory so the
// disk does not count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <jpeglib.h>

#include "graphics/image/Gfb.h"
#include "graphics/image/Jpg.h"

namespace {

constexpr int kW = 800, kH = 600;

// A game-like background: sky gradient, flat panels, a band of fine detail.
void Paint(sce::CBmp& s) {
  std::mt19937 rng(1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t p;
      if (y < 250) {
        p = uint32_t(60 + y / 4) << 16 | uint32_t(120 + x / 8) << 8 | uint32_t(200 + y / 5);
      } else if (y < 330) {
        const uint32_t n = rng();
        p = uint32_t(30 + ((n >> 11) & 15)) << 16 | uint32_t(90 + ((n >> 5) & 63)) << 8 | (40 + (n & 31));
      } else {
        p = ((x / 100 + y / 90) % 2) ? 0x303850 : 0xC8B898;
      }
      s.SetPixel(x, y, 0xFF000000u | p);
    }
}

std::vector<uint8_t> Jpeg(const sce::CBmp& s) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = kW;
  c.image_height = kH;
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(s.Row(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> file(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return file;
}

std::vector<uint8_t> Gfb(const sce::CBmp& s, bool compress, bool scramble) {
  sce::CGfb g;
  g.Create(kW, kH);
  s.CopyPixelsTo(g);
  g.compressionFlag = compress;
  g.scrambleFlag = scramble;
  std::vector<uint8_t> file;
  g.Encode(file);
  return file;
}

template <class T>
void Load(benchmark::State& state, const std::vector<uint8_t>* file) {
  for (auto _ : state) {
    T image;
    sce::MemorySource in(file->data(), file->size());
    if (!image.Load(in)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.Bits());
  }
  state.counters["file_KiB"] = double(file->size()) / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  sce::CBmp picture;
  picture.Create(kW, kH);
  Paint(picture);
  static const auto lzss = Gfb(picture, true, false);
  static const auto lzssScrambled = Gfb(picture, true, true);
  static const auto raw = Gfb(picture, false, false);
  static const auto jpeg = Jpeg(picture);
  benchmark::RegisterBenchmark("GfbLoad/lzss", Load<sce::CGfb>, &lzss)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GfbLoad/lzss_scrambled", Load<sce::CGfb>, &lzssScrambled)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GfbLoad/raw", Load<sce::CGfb>, &raw)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("JpegLoad/q90", Load<sce::CJpg>, &jpeg)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
