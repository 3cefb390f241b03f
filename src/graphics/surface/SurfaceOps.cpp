// Drawing services over whole surfaces: scaling, fills, plain copies, and the
// mosaic, blur and wave effects built on them.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/surface/Bmp.h"

namespace sce {

namespace {

constexpr int kWeightBits = 12;  // each output's weights sum to 4096
constexpr int kWeightTotal = 1 << kWeightBits;

// The separable filter of one axis, for the output coordinates from..to-1 of
// dstLen over the source coordinates srcStart..srcStart+srcLen-1. Shrinking
// averages the covered area (a box filter with fractional edges); enlarging
// interpolates linearly between the two nearest source centres, which is what
// smooths a blur. Source coordinates outside 0..srcLimit-1 contribute nothing.
struct Filter {
  std::vector<int> first, count;
  std::vector<size_t> start;      // where output i's weights begin
  std::vector<uint16_t> weights;  // count[i] weights for output i, back to back

  Filter(int srcStart, int srcLen, int dstLen, int srcLimit, int from, int to) {
    const int n = to - from;
    first.assign(n, 0);
    count.assign(n, 0);
    start.assign(n, 0);
    const double scale = static_cast<double>(srcLen) / dstLen;
    std::vector<double> raw;
    for (int i = from; i < to; ++i) {
      raw.clear();
      int f = 0;
      if (scale >= 1.0) {
        const double a = srcStart + i * scale, b = srcStart + (i + 1) * scale;
        f = static_cast<int>(std::floor(a));
        const int last = std::max(f, static_cast<int>(std::ceil(b)) - 1);
        for (int j = f; j <= last; ++j) raw.push_back(std::min<double>(b, j + 1) - std::max<double>(a, j));
      } else {
        const double c = srcStart + (i + 0.5) * scale - 0.5;
        const double lo = std::clamp(c, static_cast<double>(srcStart), static_cast<double>(srcStart + srcLen - 1));
        f = static_cast<int>(std::floor(lo));
        const double t = lo - f;
        raw.push_back(1.0 - t);
        if (t > 0.0) raw.push_back(t);
      }
      int skip = 0;
      while (skip < static_cast<int>(raw.size()) && f + skip < 0) ++skip;
      int taps = static_cast<int>(raw.size()) - skip;
      while (taps > 0 && f + skip + taps - 1 >= srcLimit) --taps;
      double total = 0;
      for (int k = 0; k < taps; ++k) total += raw[skip + k];
      const int slot = i - from;
      start[slot] = weights.size();
      first[slot] = f + skip;
      if (taps == 0 || total <= 0) continue;
      count[slot] = taps;
      int sum = 0;
      size_t biggest = start[slot];
      for (int k = 0; k < taps; ++k) {
        const int w = static_cast<int>(std::lround(raw[skip + k] / total * kWeightTotal));
        weights.push_back(static_cast<uint16_t>(w));
        sum += w;
        if (w > weights[biggest]) biggest = weights.size() - 1;
      }
      weights[biggest] = static_cast<uint16_t>(weights[biggest] + kWeightTotal - sum);  // rounding left over
    }
  }
};

// Horizontal pass of one source row: each output pixel's taps summed as
// 16-bit products in pairs (madd), channel values kept times 128.
void FilterRow(const uint8_t* line, const Filter& fx, int cw, int16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi32(1 << (kWeightBits - 8));
  for (int x = 0; x < cw; ++x) {
    const uint16_t* w = fx.weights.data() + fx.start[x];
    const uint8_t* p = line + static_cast<size_t>(fx.first[x]) * 4;
    const int n = fx.count[x];
    __m128i acc = _mm_setzero_si128();
    int k = 0;
    for (; k + 2 <= n; k += 2, p += 8) {
      // Channels of the two pixels side by side: b0 b1 g0 g1 r0 r1 a0 a1.
      const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
      const __m128i pair = _mm_unpacklo_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 2, 3, 2)));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(pair, _mm_set1_epi32(w[k] | w[k + 1] << 16)));
    }
    if (k < n) {  // a last single tap: read only its own four bytes
      int32_t one;
      std::memcpy(&one, p, 4);
      const __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(one), zero), zero);
      acc = _mm_add_epi32(acc, _mm_madd_epi16(v, _mm_set1_epi32(w[k])));
    }
    // Times 128: at most 255 * 128, inside a signed 16-bit lane.
    acc = _mm_srai_epi32(_mm_add_epi32(acc, round), kWeightBits - 7);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x * 4), _mm_packs_epi32(acc, acc));
  }
}

void StretchHalftone(CBmp& dst, const Rect& dr, const Rect& clip, const CBmp& src, const Rect& sr) {
  // Filters only for the part of the destination that is drawn, so a zoom far
  // beyond the screen costs no more than the screen.
  const Filter fx(sr.left, sr.Width(), dr.Width(), src.Width(), clip.left - dr.left, clip.right - dr.left);
  const Filter fy(sr.top, sr.Height(), dr.Height(), src.Height(), clip.top - dr.top, clip.bottom - dr.top);
  const int cw = clip.Width();
  // Whole pixel pairs per row for the vertical pass, plus room for an odd one.
  const size_t lane = (static_cast<size_t>(cw) + 1) / 2 * 8;
  // Source rows filtered horizontally, kept in a small ring because
  // consecutive output rows share source rows.
  int ring = 2;
  for (int c : fy.count) ring = std::max(ring, c + 1);
  std::vector<int16_t> rows(static_cast<size_t>(ring) * lane, 0);
  std::vector<int> rowOf(ring, -1);
  auto filtered = [&](int sy) -> const int16_t* {
    const int slot = sy % ring;
    int16_t* out = rows.data() + static_cast<size_t>(slot) * lane;
    if (rowOf[slot] != sy) {
      rowOf[slot] = sy;
      FilterRow(src.Row(sy), fx, cw, out);
    }
    return out;
  };
  struct RowPair {
    const int16_t* a;
    const int16_t* b;  // null: a single last row
    __m128i w;
  };
  std::vector<RowPair> pairs;
  const __m128i round = _mm_set1_epi32(1 << (kWeightBits + 6));
  std::vector<uint8_t> tail(8);
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int j = y - clip.top;
    const uint16_t* w = fy.weights.data() + fy.start[j];
    const int n = fy.count[j];
    uint8_t* d = dst.Row(y) + static_cast<size_t>(clip.left) * 4;
    // The source rows taken in pairs, each pair with its two weights.
    pairs.clear();
    for (int k = 0; k < n; k += 2) {
      const bool two = k + 1 < n;
      pairs.push_back({filtered(fy.first[j] + k), two ? filtered(fy.first[j] + k + 1) : nullptr,
                       _mm_set1_epi32(w[k] | (two ? w[k + 1] : 0) << 16)});
    }
    // Two pixels (eight channels) at a time.
    for (size_t x = 0; x < lane; x += 8) {
      __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
      for (const RowPair& rp : pairs) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rp.a + x));
        const __m128i b = rp.b ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rp.b + x)) : _mm_setzero_si128();
        lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), rp.w));
        hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), rp.w));
      }
      lo = _mm_srai_epi32(_mm_add_epi32(lo, round), kWeightBits + 7);
      hi = _mm_srai_epi32(_mm_add_epi32(hi, round), kWeightBits + 7);
      const __m128i px = _mm_packus_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128());
      if (x + 8 <= static_cast<size_t>(cw) * 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + x), px);
      } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(tail.data()), px);
        std::memcpy(d + x, tail.data(), 4);
      }
    }
  }
}

void StretchNearest(CBmp& dst, const Rect& dr, const Rect& clip, const CBmp& src, const Rect& sr) {
  const int dw = dr.Width(), dh = dr.Height(), sw = sr.Width(), sh = sr.Height();
  std::vector<int> col(static_cast<size_t>(clip.Width()));
  for (int x = clip.left; x < clip.right; ++x) {
    const int64_t i = x - dr.left;
    col[x - clip.left] = sr.left + static_cast<int>((2 * i + 1) * sw / (2 * static_cast<int64_t>(dw)));
  }
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int64_t j = y - dr.top;
    const int sy = sr.top + static_cast<int>((2 * j + 1) * sh / (2 * static_cast<int64_t>(dh)));
    uint8_t* d = dst.Row(y) + static_cast<size_t>(clip.left) * 4;
    if (sy < 0 || sy >= src.Height()) {
      std::memset(d, 0, static_cast<size_t>(clip.Width()) * 4);
      continue;
    }
    const uint8_t* s = src.Row(sy);
    for (int x = 0; x < clip.Width(); ++x) {
      const int sx = col[x];
      if (sx >= 0 && sx < src.Width())
        std::memcpy(d + x * 4, s + static_cast<size_t>(sx) * 4, 4);
      else
        std::memset(d + x * 4, 0, 4);
    }
  }
}

uint32_t ColorRefToPixel(uint32_t colorref) {
  return (colorref & 0xFF) << 16 | (colorref & 0xFF00) | (colorref >> 16 & 0xFF);
}

}  // namespace

void StretchRect(CBmp& dst, const Rect& dstRect, const CBmp& src, const Rect& srcRect, StretchMode mode) {
  if (dst.IsEmpty() || src.IsEmpty() || dstRect.IsEmpty() || srcRect.IsEmpty()) return;
  const Rect clip = dstRect.Intersect(dst.Bounds());
  if (clip.IsEmpty()) return;
  if (mode == StretchMode::Halftone)
    StretchHalftone(dst, dstRect, clip, src, srcRect);
  else
    StretchNearest(dst, dstRect, clip, src, srcRect);
}

std::unique_ptr<CBmp> StretchSurface(const CBmp& src, int width, int height) {
  if (src.IsEmpty()) return nullptr;
  auto out = std::make_unique<CBmp>();
  if (!out->Create(width, height)) return nullptr;
  StretchRect(*out, out->Bounds(), src, src.Bounds(), StretchMode::Halftone);
  return out;
}

void FillSurfaceRect(CBmp& surface, const Rect& rect, uint32_t colorref) {
  const Rect r = rect.Intersect(surface.Bounds());
  if (surface.IsEmpty() || r.IsEmpty()) return;
  const uint32_t px = ColorRefToPixel(colorref);
  uint8_t bytes[4] = {static_cast<uint8_t>(px), static_cast<uint8_t>(px >> 8), static_cast<uint8_t>(px >> 16), 0};
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* d = surface.Row(y) + static_cast<size_t>(r.left) * 4;
    for (int x = 0; x < r.Width(); ++x) std::memcpy(d + x * 4, bytes, 4);
  }
}

void SetAlphaBytes(uint8_t* pixels, size_t count, uint8_t alpha) {
  for (size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = alpha;
}

void FillSurface(CBmp& surface, uint32_t colorref) { FillSurfaceRect(surface, surface.Bounds(), colorref); }

void BlitSurface(CBmp& dst, const CBmp& src, int x, int y, int width, int height) {
  if (dst.IsEmpty() || src.IsEmpty()) return;
  // The source's top-left width x height, placed at (x, y), clipped to both.
  Rect area = Rect{0, 0, std::min(width, src.Width()), std::min(height, src.Height())}.Offset(x, y);
  area = area.Intersect(dst.Bounds());
  if (area.IsEmpty()) return;
  const size_t bytes = static_cast<size_t>(area.Width()) * 4;
  for (int row = area.top; row < area.bottom; ++row)
    std::memmove(dst.Row(row) + static_cast<size_t>(area.left) * 4,
                 src.Row(row - y) + static_cast<size_t>(area.left - x) * 4, bytes);
}

namespace {

// Shrinks src by n through a small surface and enlarges it back into dst.
void ThroughSmall(CBmp& dst, const CBmp& src, int n, StretchMode down, StretchMode up) {
  if (dst.IsEmpty() || src.IsEmpty() || n < 1) return;
  const int w = src.Width(), h = src.Height();
  // A block larger than the picture leaves one block, not nothing.
  CBmp small;
  if (!small.Create(std::max(1, w / n), std::max(1, h / n))) return;
  StretchRect(small, small.Bounds(), src, src.Bounds(), down);
  StretchRect(dst, Rect{0, 0, w, h}, small, small.Bounds(), up);
}

}  // namespace

void MosaicStretch(CBmp& dst, const CBmp& src, int n, bool average) {
  ThroughSmall(dst, src, n, average ? StretchMode::Halftone : StretchMode::ColorOnColor, StretchMode::ColorOnColor);
}

void BlurStretch(CBmp& dst, const CBmp& src, int n) {
  ThroughSmall(dst, src, n, StretchMode::Halftone, StretchMode::Halftone);
}

void RasterShiftRows(uint8_t* dst, const uint8_t* src, int width, int height, int t, int a, double q, double f) {
  if (!dst || !src || width <= 0 || height <= 0) return;
  if (q == 0.0 && f == 0.0) {
    q = 0.00349066;  // 0.2 degrees
    f = 0.06981317;  // 4 degrees
  }
  const double amp = std::sin(q * t) * a;
  const size_t row = static_cast<size_t>(width) * 4;
  for (int i = 0; i < height; ++i) {
    const double raw = std::sin((i + static_cast<double>(t)) * f) * amp;
    const long shift = std::clamp(static_cast<long>(std::trunc(raw)), -static_cast<long>(width),
                                  static_cast<long>(width));
    uint8_t* d = dst + i * row;
    const uint8_t* s = src + i * row;
    // dst x takes src x + shift; the part of the row with no source is cleared.
    const long from = std::max(0L, -shift), to = std::min<long>(width, width - shift);
    if (from > 0) std::memset(d, 0, static_cast<size_t>(from) * 4);
    if (to > from) std::memmove(d + from * 4, s + (from + shift) * 4, static_cast<size_t>(to - from) * 4);
    if (to < width) std::memset(d + std::max(to, from) * 4, 0, static_cast<size_t>(width - std::max(to, from)) * 4);
  }
}

}  // namespace sce
