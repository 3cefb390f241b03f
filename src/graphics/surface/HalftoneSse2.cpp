// The smoothing scaler's passes on SSE2: 16-bit products summed in pairs by
// madd, so each pair of taps costs one multiply-add per channel.
#include "graphics/surface/Halftone.h"
#include "graphics/surface/VectorKernels.h"

#if SCE_X86_KERNELS
#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace sce {
namespace {

constexpr int kHorizontalShift = kHalftoneWeightBits - 7;
constexpr int kVerticalShift = kHalftoneWeightBits + 7;

// Two outputs per step over the fixed-tap form. kPairs is the number of tap
// pairs when known at compile time (1 for every enlargement), else 0.
template <int kPairs>
void FilterRowFixed(const uint8_t* line, const HalftoneFilter& fx, int16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi32(1 << (kHorizontalShift - 1));
  const int np = kPairs ? kPairs : fx.taps / 2;
  const int outputs = fx.stride;
  const size_t stride = static_cast<size_t>(outputs);
  // Held in locals: the vector stores may alias anything, which would
  // otherwise reload the filter's arrays on every step.
  const int* base = fx.base.data();
  const uint32_t* pairs = fx.pairs.data();
  for (int i = 0; i < outputs; i += 2) {
    const uint8_t* p0 = line + static_cast<size_t>(base[i]) * 4;
    const uint8_t* p1 = line + static_cast<size_t>(base[i + 1]) * 4;
    const uint32_t* w = pairs + i;
    __m128i a0 = zero, a1 = zero;
    for (int k = 0; k < np; ++k, p0 += 8, p1 += 8, w += stride) {
      // Two taps of each output: A0 B0 A1 B1. Beside each byte its partner
      // of the other tap: A0.b B0.b A0.g B0.g ... in the low half.
      const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)));
      const __m128i s = _mm_srli_epi64(v, 32);
      const __m128i both = _mm_unpacklo_epi64(_mm_unpacklo_epi8(v, s), _mm_unpackhi_epi8(v, s));
      const __m128i ww = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w));
      a0 = _mm_add_epi32(a0, _mm_madd_epi16(_mm_unpacklo_epi8(both, zero), _mm_shuffle_epi32(ww, 0x00)));
      a1 = _mm_add_epi32(a1, _mm_madd_epi16(_mm_unpackhi_epi8(both, zero), _mm_shuffle_epi32(ww, 0x55)));
    }
    a0 = _mm_srai_epi32(_mm_add_epi32(a0, round), kHorizontalShift);
    a1 = _mm_srai_epi32(_mm_add_epi32(a1, round), kHorizontalShift);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packs_epi32(a0, a1));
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

struct RowPair {
  const int16_t* a;
  const int16_t* b;
  uint32_t w;  // the two weights, w0 | w1 << 16
};

// Four pixels per step; kPairs as above.
template <int kPairs>
void BlendPairs(const RowPair* pairs, int np, int width, uint8_t* d) {
  if (kPairs) np = kPairs;
  const __m128i round = _mm_set1_epi32(1 << (kVerticalShift - 1));
  for (int x = 0; x < width; x += 4) {
    __m128i acc[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    for (int k = 0; k < np; ++k) {
      const RowPair& rp = pairs[k];
      const auto weight = _mm_set1_epi32(static_cast<int>(rp.w));
      for (int h = 0; h < 2; ++h) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rp.a + x * 4 + h * 8));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rp.b + x * 4 + h * 8));
        acc[h * 2] = _mm_add_epi32(acc[h * 2], _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weight));
        acc[h * 2 + 1] = _mm_add_epi32(acc[h * 2 + 1], _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weight));
      }
    }
    for (auto& v : acc) v = _mm_srai_epi32(_mm_add_epi32(v, round), kVerticalShift);
    const __m128i px = _mm_packus_epi16(_mm_packs_epi32(acc[0], acc[1]), _mm_packs_epi32(acc[2], acc[3]));
    if (x + 4 <= width) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), px);
    } else {
      alignas(16) uint8_t tail[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(tail), px);
      std::memcpy(d + x * 4, tail, static_cast<size_t>(width - x) * 4);
    }
  }
}

// Two rows whose weights make up the whole (every enlargement): with the
// smaller weight w on the row b that is not the base a, the sum 4096 a + w
// (b - a) needs no 32-bit lanes. floor(w (b - a) / 4096) is the high half of
// a 16-bit product (w < 2048 keeps w * 16 inside a word; w = 2048 is a plain
// halving), and since a + 64 is whole, flooring that part first gives the
// same (4096 a + w (b - a) + 2^18) >> 19 as the general path.
void Interpolate(const int16_t* a, const int16_t* b, int w, int width, uint8_t* d) {
  const bool half = w == 2048;
  const __m128i weight = _mm_set1_epi16(static_cast<int16_t>(half ? 0 : w * 16));
  const __m128i round = _mm_set1_epi16(64);
  auto mix = [&](const int16_t* pa, const int16_t* pb) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa));
    const __m128i diff = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pb)), va);
    const __m128i part = half ? _mm_srai_epi16(diff, 1) : _mm_mulhi_epi16(diff, weight);
    return _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(va, part), round), 7);
  };
  for (int x = 0; x < width; x += 4) {
    const __m128i px = _mm_packus_epi16(mix(a + x * 4, b + x * 4), mix(a + x * 4 + 8, b + x * 4 + 8));
    if (x + 4 <= width) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), px);
    } else {
      alignas(16) uint8_t tail[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(tail), px);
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
  // Rows in pairs, each with its two weights; an odd last row is paired with
  // itself under a zero weight.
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

}  // namespace

const HalftoneKernels* Sse2Halftone() {
  static const HalftoneKernels kernels{"sse2", FilterRow, BlendRows};
  return &kernels;
}

}  // namespace sce

#else

namespace sce {

const HalftoneKernels* Sse2Halftone() { return nullptr; }

}  // namespace sce

#endif
