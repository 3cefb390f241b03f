#pragma once
// The pixel kernels and their shared clipping step. Every kernel combines a
// rectangle of a source surface into a destination surface with one fixed
// per-channel formula; all of them clip through CBlit::Setup and walk the
// clipped region from its bottom line upwards (rows are stored bottom-up).
//
// Arguments shared by every kernel:
//   dst, src  pixel buffers (bottom-up, width * 4 bytes per row)
//   rule      for the rule kernels: a rule image of the source's size and
//             placement (it uses the source's offset and skip)
//   D         the destination's bounds (0, 0, W1, H1)
//   S         where the source lies in destination coordinates; its width is
//             the source's row length
//   Q         the region that may be touched
// A kernel returns false, drawing nothing, when the clip is empty.
#include <cstdint>

#include "common/Rect.h"

namespace sce {

struct CBlit {
  int32_t srcSkip = 0;    // bytes from the end of a clipped source row to the next row
  int32_t dstSkip = 0;    // the same for the destination
  int32_t pairs = 0;      // whole 8-byte units (pixel pairs) in a clipped row
  int32_t rows = 0;       // clipped rows
  int32_t oddBytes = 0;   // 4 when the clipped width is odd, else 0
  int32_t srcOffset = 0;  // byte offset of the first source pixel (bottom line of the clip)
  int32_t dstOffset = 0;  // byte offset of the first destination pixel

  // K = S ∩ Q ∩ D; false when empty. B is the bytes per pixel (always 4).
  bool Setup(const Rect& D, const Rect& S, const Rect& Q, int B = 4);
  // Pixels in one clipped row.
  int Width() const { return pairs * 2 + (oddBytes ? 1 : 0); }

  // d = s (all four bytes).
  bool Copy(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q);
  // d = 255 - s (all four bytes).
  bool Invert(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q);
  // d = clamp(s + k) per channel; constants in the order red, green, blue, alpha.
  bool AddConst(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int16_t kR, int16_t kG,
                int16_t kB, int16_t kA);
  // d = clamp(s - k) per channel.
  bool SubConst(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int16_t kR, int16_t kG,
                int16_t kB, int16_t kA);
  // d += floor((s - d) * m / 256), m in 0..256 (256 copies, 0 keeps d).
  bool Blend(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int m);
  // d = min(255, d + ((s * m) >> 8)), m in 0..256.
  bool AddScaled(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int m);
  // d = max(0, d - ((s * m) >> 8)), m in 0..256.
  bool SubScaled(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int m);
  // Blend with m = s.alpha, alpha included.
  bool BlendSrcAlpha(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q);
  // Blend with m = clamp(r.ch + level - 255) per channel, level in 0..510.
  bool BlendRule(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const Rect& D, const Rect& S, const Rect& Q,
                 int level);
  // Colours d = min(255, s + clamp(r.ch + level - 255)); alpha min(255, s.a + r.a).
  bool AddRule(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const Rect& D, const Rect& S, const Rect& Q,
               int level);
  // Colours d = max(0, s - clamp(r.ch + level - 255)); alpha max(0, s.a - r.a).
  bool SubRule(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const Rect& D, const Rect& S, const Rect& Q,
               int level);
  // g = ((29 b) >> 8) + ((150 g) >> 8) + ((77 r) >> 8); colours clamp(g + o), alpha g.
  bool Monochrome(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int16_t oR, int16_t oG,
                  int16_t oB);
  // d.alpha |= s.blue; colours unchanged.
  bool MaskToAlpha(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q);
  // Straight-alpha compositing of s over d; an opaque source gives alpha 254,
  // a transparent one leaves d unchanged.
  bool Over(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q);
  // Blend over a base picture instead of over d: d = b + floor((s - b) * m /
  // 256), m in 0..256, with base read like a rule image (the source's size and
  // placement). The same bytes as copying base into d and then Blend, in one
  // pass (a transition over the old picture).
  bool BlendOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* base, const Rect& D, const Rect& S, const Rect& Q,
                     int m);
  // The same for the rule blend: d = b + floor((s - b) * clamp(r.ch + level -
  // 255) / 256), the rule and the base both read at the source's addresses.
  bool BlendRuleOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const uint8_t* base, const Rect& D,
                         const Rect& S, const Rect& Q, int level);
  // And for the scaled add and subtract: d = clamp(b +/- ((s * m) >> 8)).
  bool AddScaledOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* base, const Rect& D, const Rect& S,
                         const Rect& Q, int m);
  bool SubScaledOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* base, const Rect& D, const Rect& S,
                         const Rect& Q, int m);
};

// ---- Kernel entry points (for tests and benchmarks; callers use CBlit) ----

enum class Kernel {
  Copy,
  Invert,
  AddConst,
  SubConst,
  Blend,
  AddScaled,
  SubScaled,
  BlendSrcAlpha,
  BlendRule,
  AddRule,
  SubRule,
  Monochrome,
  MaskToAlpha,
  Over,
  BlendOverBase,      // the rule buffer is the base
  BlendRuleOverBase,  // the base comes in KernelArgs::base
  AddScaledOverBase,  // the rule buffer is the base
  SubScaledOverBase,  // the rule buffer is the base
};
constexpr int kKernelCount = 18;
const char* KernelName(Kernel k);

// The parameters of every kernel in one record; each kernel reads its own.
struct KernelArgs {
  int m = 0;                    // Blend, AddScaled, SubScaled: 0..256; rule kernels: level 0..510
  int16_t k[4] = {0, 0, 0, 0};  // AddConst/SubConst: red, green, blue, alpha; Monochrome: red, green, blue offsets
  const uint8_t* base = nullptr;  // BlendRuleOverBase: the base, addressed like the source (the buffer's first byte)
};

// Runs one kernel over a region already clipped by CBlit::Setup. dst and src
// (and rule) are the buffers' first bytes; the kernel adds the offsets.
using KernelFn = void (*)(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule,
                          const KernelArgs& args);

struct KernelTable {
  const char* name;  // "scalar", "sse2", "avx2"
  KernelFn fn[kKernelCount];
  KernelFn operator[](Kernel k) const { return fn[static_cast<int>(k)]; }
};

// The per-pixel formulas written plainly; the reference the others must match.
const KernelTable& ScalarKernels();
// Null where the processor is not x86 (surface/VectorKernels.h).
const KernelTable* Sse2Kernels();
// Null when the processor lacks AVX2.
const KernelTable* Avx2Kernels();
// The fastest table this processor runs, chosen once.
const KernelTable& ActiveKernels();

}  // namespace sce
