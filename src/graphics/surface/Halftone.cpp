// The smoothing scaler's filters and the driver shared by every
// implementation of its two passes.
#include "graphics/surface/Halftone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "graphics/surface/Bmp.h"

namespace sce {

namespace {
constexpr int kWeightTotal = 1 << kHalftoneWeightBits;
}  // namespace

HalftoneFilter::HalftoneFilter(int srcStart, int srcLen, int dstLen, int srcLimit, int from, int to) {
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
    if (taps == 0 || total <= 0) {
      first[slot] = 0;  // no taps: nothing is read, and no address outside the source is formed
      continue;
    }
    count[slot] = taps;
    int sum = 0;
    size_t biggest = start[slot];
    for (int k = 0; k < taps; ++k) {
      const int w = static_cast<int>(std::lround(raw[skip + k] / total * kWeightTotal));
      weights.push_back(static_cast<uint16_t>(w));
      sum += w;
      if (w > weights[biggest]) biggest = weights.size() - 1;
    }
    const int left = kWeightTotal - sum;  // rounding left over
    if (weights[biggest] + left >= 0) {
      weights[biggest] = static_cast<uint16_t>(weights[biggest] + left);
      continue;
    }
    // So many taps that their rounding outweighs the largest one (a shrink by
    // about a hundred): round the running total instead, which keeps every
    // weight non-negative and within one of its share.
    double run = 0;
    int before = 0;
    for (int k = 0; k < taps; ++k) {
      run += raw[skip + k];
      const int upto = static_cast<int>(std::lround(run / total * kWeightTotal));
      weights[start[slot] + k] = static_cast<uint16_t>(upto - before);
      before = upto;
    }
  }

  // The fixed-tap form. Reading a few pixels more than an output needs is
  // harmless as long as they lie inside the source: their weights are zero.
  int most = 0;
  for (int c : count) most = std::max(most, c);
  const int even = std::max(2, (most + 1) / 2 * 2);
  if (even > srcLimit) return;
  taps = even;
  stride = (n + 7) / 8 * 8;
  base.assign(stride, 0);
  pairs.assign(static_cast<size_t>(taps / 2) * stride, 0);
  for (int i = 0; i < n; ++i) {
    if (count[i] == 0) continue;
    base[i] = std::min(first[i], srcLimit - taps);
    for (int k = 0; k < count[i]; ++k) {
      const int at = first[i] - base[i] + k;
      pairs[static_cast<size_t>(at / 2) * stride + i] |= static_cast<uint32_t>(weights[start[i] + k]) << (at % 2 * 16);
    }
  }
}

const HalftoneFilter& HalftoneFilterCache::Get(int srcStart, int srcLen, int dstLen, int srcLimit, int from, int to) {
  const std::array<int, 6> key{srcStart, srcLen, dstLen, srcLimit, from, to};
  Entry* oldest = &entries_[0];
  for (auto& e : entries_) {
    if (e.filter && e.key == key) {
      e.used = ++clock_;
      return *e.filter;
    }
    if (e.used < oldest->used) oldest = &e;
  }
  // The two filters of one stretch sit in different entries: the one just
  // used is the most recent, so replacing the least recent never drops it.
  oldest->filter = std::make_unique<HalftoneFilter>(srcStart, srcLen, dstLen, srcLimit, from, to);
  oldest->key = key;
  oldest->used = ++clock_;
  return *oldest->filter;
}

void HalftoneFilterCache::Clear() {
  for (auto& e : entries_) e = Entry{};
}

void StretchHalftone(const HalftoneKernels& k, CBmp& dst, const Rect& dr, const CBmp& src, const Rect& sr,
                     const Rect& limit, HalftoneFilterCache* cache) {
  if (dst.IsEmpty() || src.IsEmpty() || dr.IsEmpty() || sr.IsEmpty()) return;
  const Rect clip = dr.Intersect(dst.Bounds()).Intersect(limit);
  if (clip.IsEmpty()) return;
  // Filters only for the part of the destination that is drawn, so a zoom far
  // beyond the screen costs no more than the screen.
  std::optional<HalftoneFilter> ownX, ownY;
  auto filter = [&](std::optional<HalftoneFilter>& own, int srcStart, int srcLen, int dstLen, int srcLimit, int from,
                    int to) -> const HalftoneFilter& {
    if (cache) return cache->Get(srcStart, srcLen, dstLen, srcLimit, from, to);
    return own.emplace(srcStart, srcLen, dstLen, srcLimit, from, to);
  };
  const HalftoneFilter& fx =
      filter(ownX, sr.left, sr.Width(), dr.Width(), src.Width(), clip.left - dr.left, clip.right - dr.left);
  const HalftoneFilter& fy =
      filter(ownY, sr.top, sr.Height(), dr.Height(), src.Height(), clip.top - dr.top, clip.bottom - dr.top);
  const int cw = clip.Width();
  // Room for the padding outputs of the vector passes and whole vectors of
  // the vertical pass.
  const size_t lane = static_cast<size_t>(std::max(fx.stride, (cw + 7) / 8 * 8)) * 4;
  // Source rows filtered horizontally, kept in a small ring because
  // consecutive output rows share source rows.
  int ring = 2;
  for (int c : fy.count) ring = std::max(ring, c + 1);
  std::vector<int16_t> rows(static_cast<size_t>(ring) * lane, 0);
  std::vector<int> rowOf(ring, -1);
  std::vector<const int16_t*> taken;
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int j = y - clip.top;
    taken.clear();
    for (int t = 0; t < fy.count[j]; ++t) {
      const int sy = fy.first[j] + t;
      const int slot = sy % ring;
      int16_t* out = rows.data() + static_cast<size_t>(slot) * lane;
      if (rowOf[slot] != sy) {
        rowOf[slot] = sy;
        k.filterRow(src.Row(sy), fx, out);
      }
      taken.push_back(out);
    }
    k.blendRows(taken.data(), fy.weights.data() + fy.start[j], fy.count[j], cw,
                dst.Row(y) + static_cast<size_t>(clip.left) * 4);
  }
}

const HalftoneKernels& ActiveHalftone() {
  static const HalftoneKernels& kernels = Avx2Halftone()   ? *Avx2Halftone()
                                          : Sse2Halftone() ? *Sse2Halftone()
                                                           : ScalarHalftone();
  return kernels;
}

}  // namespace sce
