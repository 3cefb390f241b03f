// CLzss::Decode against a plain ring decoder and memcpy of the same output,
// and Encode speed, on a picture, Japanese script text and random bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LzssSamples.h"
#include "ReferenceEncoder.h"
#include "resource/Lzss.h"

namespace {

using Bytes = std::vector<uint8_t>;
using sce::lzss_samples::Picture;
using sce::lzss_samples::Random;
using sce::lzss_samples::ScriptText;

// One benchmark input in both forms: the raw bytes and the LZSS stream that EncodeStream makes of
// them. The decoders read the stream and are checked against the data; the encoders start from the
// data.
struct Sample {
  Bytes data;
  Bytes stream;
};

// The three samples are built together on the first call and then shared by every benchmark.
// Callers fetch theirs before the timing loop, so this encoding is never measured. The index is
// not checked and must be 0 to 2.
const Sample& Get(int which) {
  static const std::vector<Sample> samples = [] {
    auto lzss = std::make_unique<sce::CLzss>();
    std::vector<Sample> s;
    for (Bytes data : {Picture(), ScriptText(), Random()}) {
      // Encoding has to come first, because the next line moves the data away.
      Bytes stream = lzss->EncodeStream(data);
      s.push_back({std::move(data), std::move(stream)});
    }
    return s;
  }();
  return samples[which];
}

// Same order as the samples built in Get: one benchmark argument indexes both.
const char* kNames[3] = {"picture", "text", "random"};

// Straight from the stream description: one byte at a time through the ring.
void RingDecode(const uint8_t* in, size_t inSize, uint8_t* out, size_t size) {
  uint8_t ring[4096] = {};
  // Writing starts at 4096 - 18, 18 being the longest match (15 + 3). Zero flags make the first
  // pass load a flag byte.
  unsigned r = 4078, flags = 0;
  size_t i = 0, o = 0;
  while (o < size) {
    flags >>= 1;
    if (!(flags & 0x100)) {
      if (i >= inSize) return;
      // The ones above the byte count its bits: bit 8 stays set through seven shifts and is clear
      // after the eighth, when the next flag byte is due.
      flags = in[i++] | 0xFF00;
    }
    // Flags are used lowest bit first: 1 is a literal byte, 0 a two-byte match.
    if (flags & 1) {
      if (i >= inSize) return;
      out[o++] = ring[r] = in[i++];
      r = (r + 1) & 0xFFF;
    } else {
      if (i + 2 > inSize) return;
      // Twelve bits of ring position and four of length. Bytes EE F0 give pos 0xEE | 0xF00 = 4078
      // and len 0 + 3 = 3.
      unsigned pos = in[i] | ((in[i + 1] & 0xF0) << 4), len = (in[i + 1] & 0x0F) + 3;
      i += 2;
      for (unsigned k = 0; k < len && o < size; ++k) {
        // Copying bytewise lets a match overlap its own output: with pos one behind r, the last
        // byte is repeated len times. The masks wrap both positions at 4096.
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
  // Checked once, after the loop, so the comparison costs no measured time.
  if (out != s.data) state.SkipWithError("Decode output differs");
  // Counted in decoded bytes, as in the ring and memcpy runs, so the three rates compare directly.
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
  // RingDecode returns silently when the stream runs short; this comparison is what reports it.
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
  // 1 when the last Encode returned kGaveUp, otherwise 0.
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

// The encoder as first written (kept by the tests as the measure of output).
void BM_EncodeReference(benchmark::State& state) {
  const Sample& s = Get(int(state.range(0)));
  int result = 0;
  for (auto _ : state) {
    auto encoded = sce::reference::Encode(s.data, true, true);
    result = encoded.result;
    benchmark::DoNotOptimize(encoded.stream.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
  SetLabel(state, s);
  state.counters["gave_up"] = result == sce::CLzss::kGaveUp;
}

// Only the length, as a caller deciding whether to compress would ask.
void BM_EncodeMeasure(benchmark::State& state) {
  const Sample& s = Get(int(state.range(0)));
  auto lzss = std::make_unique<sce::CLzss>();
  for (auto _ : state) {
    uint32_t length = 0;
    // A null output asks for the length alone.
    benchmark::DoNotOptimize(lzss->Encode(s.data, nullptr, length));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
  SetLabel(state, s);
}

// Arguments 0 to 2 select the sample and its name.
BENCHMARK(BM_Decode)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingDecode)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFull)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeMeasure)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeReference)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
