// The smoothing scaler's two passes written plainly: the reference the
// vector passes must match. Kept scalar so it stays an independent twin.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/surface/Halftone.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize", "no-tree-slp-vectorize")
#endif

namespace sce {
namespace {

// Filters one source row horizontally into 16-bit channels, then blends several such rows into
// 8-bit pixels; the table pairing both passes also serves the vector row filters when taps is 0.
constexpr int kHorizontalShift = kHalftoneWeightBits - 7;  // leaves the value times 128
constexpr int kVerticalShift = kHalftoneWeightBits + 7;

// Saturates as the vector packs instruction does, so both agree even at the limits.
int16_t Saturate16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

void FilterRow(const uint8_t* line, const HalftoneFilter& fx, int16_t* out) {
  for (int x = 0; x < fx.Size(); ++x) {
    const uint16_t* w = fx.weights.data() + fx.start[x];
    const uint8_t* p = line + static_cast<size_t>(fx.first[x]) * 4;
    for (int c = 0; c < 4; ++c) {
      int32_t sum = 0;
      for (int k = 0; k < fx.count[x]; ++k) sum += w[k] * p[k * 4 + c];
      // A full-weight 255 gives (255 * 4096 + 16) >> 5 = 32640, which fits int16; count 0 leaves
      // 0.
      out[x * 4 + c] = Saturate16((sum + (1 << (kHorizontalShift - 1))) >> kHorizontalShift);
    }
  }
}

void BlendRows(const int16_t* const* rows, const uint16_t* w, int n, int width, uint8_t* d) {
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < 4; ++c) {
      int32_t sum = 0;
      for (int k = 0; k < n; ++k) sum += w[k] * rows[k][x * 4 + c];
      // Half the divisor is added to round to nearest: (32640 * 4096 + 2^18) >> 19 = 255. With n 0
      // the pixel becomes zero.
      d[x * 4 + c] = static_cast<uint8_t>(std::clamp((sum + (1 << (kVerticalShift - 1))) >> kVerticalShift, 0, 255));
    }
}

}  // namespace

// Built on first call and kept until exit, so the reference may be held.
const HalftoneKernels& ScalarHalftone() {
  static const HalftoneKernels kernels{"scalar", FilterRow, BlendRows};
  return kernels;
}

}  // namespace sce
