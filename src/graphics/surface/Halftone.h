#pragma once
// The smoothing (HALFTONE) scaler: a separable filter applied in two passes,
// fixed point throughout so that every implementation gives the same bytes.
//
//   horizontal  h = (sum over taps of w * s + 16) >> 5, per channel: the
//               filtered value times 128 (at most 255 * 128, a 16-bit lane)
//   vertical    d = clamp((sum over rows of w * h + 2^18) >> 19, 0, 255)
//
// Each output's weights are non-negative and sum to 4096. The plain scalar
// passes are the reference; the SSE2 and AVX2 ones must match them bit for bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Rect.h"

namespace sce {

class CBmp;

constexpr int kHalftoneWeightBits = 12;  // each output's weights sum to 4096

// The filter of one axis, for the output coordinates from..to-1 of dstLen
// over the source coordinates srcStart..srcStart+srcLen-1. Shrinking averages
// the covered area (a box filter with fractional edges); enlarging
// interpolates linearly between the two nearest source centres. Source
// coordinates outside 0..srcLimit-1 contribute nothing.
struct HalftoneFilter {
  // Output i reads count[i] source pixels from first[i], weighted by
  // weights[start[i]...]. count 0 gives transparent black.
  std::vector<int> first, count;
  std::vector<size_t> start;
  std::vector<uint16_t> weights;

  // The same filter with a fixed, even number of taps per output, for vector
  // code: output i reads taps pixels from base[i] (always inside the source),
  // with zero weights where it has no tap of its own. The weights of taps
  // 2k and 2k + 1 are packed as w0 | w1 << 16 in pairs[k * stride + i].
  // Outputs are padded up to stride (a multiple of 8) with zero weights.
  // taps is 0 when the source is too narrow for this form.
  int taps = 0;
  int stride = 0;
  std::vector<int> base;
  std::vector<uint32_t> pairs;

  HalftoneFilter(int srcStart, int srcLen, int dstLen, int srcLimit, int from, int to);
  int Size() const { return static_cast<int>(first.size()); }
};

// The filters of a caller's last few stretches, kept so that one repeated
// with the same geometry (a layer held at one zoom level and recomposed
// under an unchanged clip) does not build them again. Small: four filters,
// released with Clear or with the cache.
class HalftoneFilterCache {
 public:
  const HalftoneFilter& Get(int srcStart, int srcLen, int dstLen, int srcLimit, int from, int to);
  void Clear();

 private:
  struct Entry {
    std::array<int, 6> key{};
    std::unique_ptr<HalftoneFilter> filter;
    uint64_t used = 0;
  };
  std::array<Entry, 4> entries_;
  uint64_t clock_ = 0;
};

// The two passes of one implementation.
struct HalftoneKernels {
  const char* name;  // "scalar", "sse2", "avx2"
  // One source row through the horizontal filter: fx.Size() outputs, four
  // int16 channels each, into out. The vector passes may also write the
  // padding outputs up to fx.stride (as zeros).
  void (*filterRow)(const uint8_t* line, const HalftoneFilter& fx, int16_t* out);
  // n filtered rows weighted by w[0..n-1] into width pixels at d. Rows hold
  // at least width rounded up to 8 pixels; only width pixels of d are written.
  void (*blendRows)(const int16_t* const* rows, const uint16_t* w, int n, int width, uint8_t* d);
};

const HalftoneKernels& ScalarHalftone();
// Null where the processor is not x86 (surface/VectorKernels.h).
const HalftoneKernels* Sse2Halftone();
// Null when the processor lacks AVX2.
const HalftoneKernels* Avx2Halftone();
// The fastest set this processor runs, chosen once.
const HalftoneKernels& ActiveHalftone();

// Scales sr of src onto dr of dst (clipped to dst's bounds and to limit) with
// the given passes; StretchRect in HALFTONE mode uses ActiveHalftone(). Each
// output pixel is the same whatever the limit. With a cache, the filters
// come from it (and stay in it).
void StretchHalftone(const HalftoneKernels& k, CBmp& dst, const Rect& dr, const CBmp& src, const Rect& sr,
                     const Rect& limit = Rect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2},
                     HalftoneFilterCache* cache = nullptr);

}  // namespace sce
