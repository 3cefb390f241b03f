// CLzss::Decode against a plain ring decoder and memcpy of the same output,
// and Encode speed, on a picture, Japanese script text and random bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "resource/Lzss.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 800 x 600, 32-bit: a sky gradient, flat panels (a message window), a noisy band.
Bytes Picture() {
  const int w = 800, h = 600;
  Bytes px(size_t(w) * h * 4);
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      if (y < 250) {  // gradient
        p[0] = uint8_t(200 + y / 5), p[1] = uint8_t(120 + x / 8), p[2] = uint8_t(60 + y / 4);
      } else if (y < 330) {  // noisy band (foliage, grain)
        uint32_t n = rng();
        p[0] = uint8_t(40 + (n & 31)), p[1] = uint8_t(90 + ((n >> 5) & 63)), p[2] = uint8_t(30 + ((n >> 11) & 15));
      } else {  // flat panels
        bool frame = (x / 200 + y / 90) % 2;
        p[0] = frame ? 32 : 240, p[1] = frame ? 32 : 230, p[2] = frame ? 48 : 220;
      }
      p[3] = 255;
    }
  }
  return px;
}

// Shift-JIS script text: commands, names and sentences from a small vocabulary.
Bytes ScriptText() {
  const char* words[] = {"\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4",  // ありがとう
                         "\x8d\xa1\x93\xfa\x82\xcd",                  // 今日は
                         "\x8a\x77\x8d\x5a",                          // 学校
                         "\x82\xbb\x82\xea\x82\xc5\x82\xe0",          // それでも
                         "\x90\xe6\x94\x79",                          // 先輩
                         "\x81\x41",                                  // 、
                         "\x81\x42",                                  // 。
                         "\x96\xbe\x93\xfa",                          // 明日
                         "\x8b\x43\x8e\x9d\x82\xbf",                  // 気持ち
                         "\x82\xa9\x82\xc8"};                         // かな
  std::mt19937 rng(2);
  std::string text;
  int line = 0;
  while (text.size() < 1 << 20) {
    text += "Print(\"";
    for (int n = 3 + rng() % 12; n > 0; --n) text += words[rng() % 10];
    text += "\")\n";
    if (++line % 7 == 0) text += "PlayVoice(\"./ogg/voice/v" + std::to_string(rng() % 5000) + ".ogg\")\n";
    if (line % 31 == 0) text += "LoadLayer(1, \"./gfb/bg/bg" + std::to_string(rng() % 40) + ".gfb\", 0)\n";
  }
  return Bytes(text.begin(), text.end());
}

Bytes Random() {
  Bytes b(1 << 20);
  std::mt19937 rng(3);
  for (auto& x : b) x = uint8_t(rng());
  return b;
}

struct Sample {
  Bytes data;
  Bytes stream;
};

const Sample& Get(int which) {
  static const std::vector<Sample> samples = [] {
    auto lzss = std::make_unique<sce::CLzss>();
    std::vector<Sample> s;
    for (Bytes data : {Picture(), ScriptText(), Random()}) {
      Bytes stream = lzss->EncodeStream(data);
      s.push_back({std::move(data), std::move(stream)});
    }
    return s;
  }();
  return samples[which];
}

const char* kNames[3] = {"picture", "text", "random"};

// Straight from the stream description: one byte at a time through the ring.
void RingDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t size) {
  uint8_t ring[4096] = {};
  unsigned r = 4078, flags = 0;
  size_t i = 0, o = 0;
  while (o < size) {
    flags >>= 1;
    if (!(flags & 0x100)) {
      if (i >= inSize) return;
      flags = in[i++] | 0xFF00;
    }
    if (flags & 1) {
      if (i >= inSize) return;
      out[o++] = ring[r] = in[i++];
      r = (r + 1) & 0xFFF;
    } else {
      if (i + 2 > inSize) return;
      unsigned pos = in[i] | ((in[i + 1] & 0xF0) << 4), len = (in[i + 1] & 0x0F) + 3;
      i += 2;
      for (unsigned k = 0; k < len && o < size; ++k) {
        out[o++] = ring[r] = ring[(pos + k) & 0xFFF];
        r = (r + 1) & 0xFFF;
      }
    }
  }
}

void SetLabel(benchmark::State& state, const Sample& s) {
  state.SetLabel(std::string(kNames[state.range(0)]) + " " + std::to_string(s.data.size()) + " -> " +
                 std::to_string(s.stream.size()));
}

void BM_Decode(benchmark::State& state) {
  const Sample& s = Get(int(state.range(0)));
  auto lzss = std::make_unique<sce::CLzss>();
  Bytes out(s.data.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(lzss->Decode(s.stream, out.data(), out.size()));
    benchmark::ClobberMemory();
  }
  if (out != s.data) state.SkipWithError("Decode output differs");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
  SetLabel(state, s);
}

void BM_RingDecode(benchmark::State& state) {
  const Sample& s = Get(int(state.range(0)));
  Bytes out(s.data.size());
  for (auto _ : state) {
    RingDecode(s.stream.data(), s.stream.size(), out.data(), out.size());
    benchmark::ClobberMemory();
  }
  if (out != s.data) state.SkipWithError("ring decoder output differs");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
  SetLabel(state, s);
}

void BM_Memcpy(benchmark::State& state) {
  const Sample& s = Get(int(state.range(0)));
  Bytes out(s.data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), s.data.data(), out.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
  SetLabel(state, s);
}

// Encode with the give-up rule, as a GFB writer calls it; bytes = input bytes.
void BM_Encode(benchmark::State& state) {
  const Sample& s = Get(int(state.range(0)));
  auto lzss = std::make_unique<sce::CLzss>();
  Bytes out;
  int result = 0;
  for (auto _ : state) {
    uint32_t length = 0;
    result = lzss->Encode(s.data, &out, length);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
  SetLabel(state, s);
  state.counters["gave_up"] = result == sce::CLzss::kGaveUp;
}

// The whole stream without the give-up rule: what giving up is compared with.
void BM_EncodeFull(benchmark::State& state) {
  const Sample& s = Get(int(state.range(0)));
  auto lzss = std::make_unique<sce::CLzss>();
  for (auto _ : state) benchmark::DoNotOptimize(lzss->EncodeStream(s.data));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
  SetLabel(state, s);
}

BENCHMARK(BM_Decode)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingDecode)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFull)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
