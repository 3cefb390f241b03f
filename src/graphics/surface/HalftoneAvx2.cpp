// The smoothing scaler's passes on AVX2: twice the SSE2 width, and a byte
// shuffle to set each tap beside its partner. Compiled for AVX2 function by
// function; handed out only when the processor has it.
#include "graphics/surface/Halftone.h"
#include "graphics/surface/VectorKernels.h"

#if SCE_X86_KERNELS
#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace sce {
namespace {

constexpr int kHorizontalShift = kHalftoneWeightBits - 7;
constexpr int kVerticalShift = kHalftoneWeightBits + 7;

__m128i LoadPair(const uint8_t* p, const uint8_t* q) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
}

// Four outputs per step over the fixed-tap form; kPairs is the number of tap
// pairs when known at compile time, else 0.
template <int kPairs>
void FilterRowFixed(const uint8_t* line, const HalftoneFilter& fx, int16_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i round = _mm256_set1_epi32(1 << (kHorizontalShift - 1));
  // Within each 8-byte tap pair A B: A.b B.b A.g B.g A.r B.r A.a B.a.
  const __m256i beside = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3, 7,
                                          8, 12, 9, 13, 10, 14, 11, 15);
  // Outputs 0 and 2 go through the low unpack, 1 and 3 through the high one.
  const __m256i even = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
  const __m256i odd = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const int np = kPairs ? kPairs : fx.taps / 2;
  const int outputs = fx.stride;
  const size_t stride = static_cast<size_t>(outputs);
  // Held in locals: the vector stores may alias anything, which would
  // otherwise reload the filter's arrays on every step.
  const int* base = fx.base.data();
  const uint32_t* pairs = fx.pairs.data();
  for (int i = 0; i < outputs; i += 4) {
    const uint8_t* p[4];
    for (int j = 0; j < 4; ++j) p[j] = line + static_cast<size_t>(base[i + j]) * 4;
    const uint32_t* w = pairs + i;
    __m256i lo = zero, hi = zero;
    for (int k = 0; k < np; ++k, w += stride) {
      const size_t at = static_cast<size_t>(k) * 8;
      __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(LoadPair(p[0] + at, p[1] + at)),
                                          LoadPair(p[2] + at, p[3] + at), 1);
      v = _mm256_shuffle_epi8(v, beside);
      const __m256i ww = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)));
      lo =
          _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi8(v, zero), _mm256_permutevar8x32_epi32(ww, even)));
      hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi8(v, zero), _mm256_permutevar8x32_epi32(ww, odd)));
    }
    lo = _mm256_srai_epi32(_mm256_add_epi32(lo, round), kHorizontalShift);
    hi = _mm256_srai_epi32(_mm256_add_epi32(hi, round), kHorizontalShift);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), _mm256_packs_epi32(lo, hi));
  }
}

struct RowPair {
  const int16_t* a;
  const int16_t* b;
  uint32_t w;  // the two weights, w0 | w1 << 16
};

// Eight pixels per step.
template <int kPairs>
void BlendPairs(const RowPair* pairs, int np, int width, uint8_t* d) {
  if (kPairs) np = kPairs;
  const __m256i round = _mm256_set1_epi32(1 << (kVerticalShift - 1));
  for (int x = 0; x < width; x += 8) {
    __m256i acc[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    for (int k = 0; k < np; ++k) {
      const RowPair& rp = pairs[k];
      const auto weight = _mm256_set1_epi32(static_cast<int>(rp.w));
      for (int h = 0; h < 2; ++h) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rp.a + x * 4 + h * 16));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rp.b + x * 4 + h * 16));
        acc[h * 2] = _mm256_add_epi32(acc[h * 2], _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weight));
        acc[h * 2 + 1] = _mm256_add_epi32(acc[h * 2 + 1], _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weight));
      }
    }
    for (auto& v : acc) v = _mm256_srai_epi32(_mm256_add_epi32(v, round), kVerticalShift);
    // Lanes hold pixels 0 1 | 2 3 and 4 5 | 6 7; the bytes come out 0 1 4 5 | 2 3 6 7.
    const __m256i px = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_packs_epi32(acc[0], acc[1]), _mm256_packs_epi32(acc[2], acc[3])),
        _MM_SHUFFLE(3, 1, 2, 0));
    if (x + 8 <= width) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x * 4), px);
    } else {
      alignas(32) uint8_t tail[32];
      _mm256_store_si256(reinterpret_cast<__m256i*>(tail), px);
      std::memcpy(d + x * 4, tail, static_cast<size_t>(width - x) * 4);
    }
  }
}

void FilterRow(const uint8_t* line, const HalftoneFilter& fx, int16_t* out) {
  if (fx.taps == 2)
    FilterRowFixed<1>(line, fx, out);
  else if (fx.taps == 4)
    FilterRowFixed<2>(line, fx, out);
  else if (fx.taps > 0)
    FilterRowFixed<0>(line, fx, out);
  else
    ScalarHalftone().filterRow(line, fx, out);  // a source narrower than the taps
}

// Two rows whose weights make up the whole: the 16-bit form of the SSE2
// passes (see there), eight pixels per step.
void Interpolate(const int16_t* a, const int16_t* b, int w, int width, uint8_t* d) {
  const bool half = w == 2048;
  const __m256i weight = _mm256_set1_epi16(static_cast<int16_t>(half ? 0 : w * 16));
  const __m256i round = _mm256_set1_epi16(64);
  auto mix = [&](const int16_t* pa, const int16_t* pb) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pa));
    const __m256i diff = _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb)), va);
    const __m256i part = half ? _mm256_srai_epi16(diff, 1) : _mm256_mulhi_epi16(diff, weight);
    return _mm256_srai_epi16(_mm256_add_epi16(_mm256_add_epi16(va, part), round), 7);
  };
  for (int x = 0; x < width; x += 8) {
    // Lanes hold pixels 0 1 | 2 3 and 4 5 | 6 7; the bytes come out 0 1 4 5 | 2 3 6 7.
    const __m256i px = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(mix(a + x * 4, b + x * 4), mix(a + x * 4 + 16, b + x * 4 + 16)), _MM_SHUFFLE(3, 1, 2, 0));
    if (x + 8 <= width) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x * 4), px);
    } else {
      alignas(32) uint8_t tail[32];
      _mm256_store_si256(reinterpret_cast<__m256i*>(tail), px);
      std::memcpy(d + x * 4, tail, static_cast<size_t>(width - x) * 4);
    }
  }
}

void BlendRows(const int16_t* const* rows, const uint16_t* w, int n, int width, uint8_t* d) {
  if (n == 1 && w[0] == 4096) return Interpolate(rows[0], rows[0], 0, width, d);
  if (n == 2 && w[0] + w[1] == 4096) {
    if (w[1] <= 2048) return Interpolate(rows[0], rows[1], w[1], width, d);
    return Interpolate(rows[1], rows[0], w[0], width, d);
  }
  if (n == 0) {
    std::memset(d, 0, static_cast<size_t>(width) * 4);
    return;
  }
  const int np = (n + 1) / 2;
  RowPair local[16];
  std::vector<RowPair> many;
  RowPair* pairs = local;
  if (np > 16) {
    many.resize(np);
    pairs = many.data();
  }
  for (int k = 0; k < np; ++k) {
    const bool two = 2 * k + 1 < n;
    pairs[k] = {rows[2 * k], rows[two ? 2 * k + 1 : 2 * k],
                w[2 * k] | (two ? static_cast<uint32_t>(w[2 * k + 1]) << 16 : 0)};
  }
  if (np == 1)
    BlendPairs<1>(pairs, np, width, d);
  else
    BlendPairs<0>(pairs, np, width, d);
}

const HalftoneKernels& Avx2Table() {
  static const HalftoneKernels kernels{"avx2", FilterRow, BlendRows};
  return kernels;
}

}  // namespace
}  // namespace sce

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace sce {

const HalftoneKernels* Avx2Halftone() {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return &Avx2Table();
}

}  // namespace sce

#else

namespace sce {

const HalftoneKernels* Avx2Halftone() { return nullptr; }

}  // namespace sce

#endif
