/*
 * Clips a source rectangle against a destination and a permitted region, then hands the surviving
 * pixels to the fastest kernel set the processor offers. Each drawing method only packs its
 * parameters into a KernelArgs and goes through Run, which calls Setup first because the kernels
 * take their offsets, skips and row counts from the CBlit fields. Those fields are overwritten by
 * each successful call, so one object can serve only one draw at a time. The pixel arithmetic
 * itself lives in the kernel tables.
 */
#include "graphics/surface/Blit.h"

#include <algorithm>

namespace sce {

// D must start at (0, 0), since dstOffset uses k.left and k.bottom without subtracting an origin.
// On an empty clip the fields keep their earlier values, so they may be used only after a true
// result.
bool CBlit::Setup(const Rect& D, const Rect& S, const Rect& Q, int B) {
  Rect k = S.Intersect(Q);
  if (k.IsEmpty()) return false;
  k = k.Intersect(D);
  if (k.IsEmpty()) return false;
  const int kw = k.Width(), kh = k.Height();
  const int w1 = D.Width(), h1 = D.Height(), w2 = S.Width();
  // With S = (-3, 10, 17, 30) on a 100 x 50 destination and Q covering it, k is 17 x 20: srcSkip
  // is 3 * 4 = 12 and dstSkip 83 * 4 = 332.
  srcSkip = (w2 - kw) * B;
  dstSkip = (w1 - kw) * B;
  // Those 17 pixels are 68 bytes: 8 pairs and 4 odd bytes.
  pairs = (kw * B) / 8;
  oddBytes = (kw * B) % 8;
  rows = kh;
  // Rows are stored bottom-up, so the distance from the bottom edge counts the rows to pass over.
  // In the example this gives (0 * 20 + 3) * 4 = 12, and dstOffset becomes (20 * 100 + 0) * 4 =
  // 8000.
  srcOffset = ((S.bottom - k.bottom) * w2 + (k.left - S.left)) * B;
  dstOffset = ((h1 - k.bottom) * w1 + k.left) * B;
  return true;
}

namespace {

// The rule pointer also carries the base picture for most of the OverBase kernels, and is null for
// kernels with no third buffer.
bool Run(CBlit& b, Kernel k, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const Rect& D, const Rect& S,
         const Rect& Q, const KernelArgs& args) {
  if (!b.Setup(D, S, Q)) return false;
  ActiveKernels()[k](b, dst, src, rule, args);
  return true;
}

KernelArgs Consts(int16_t r, int16_t g, int16_t bl, int16_t a) {
  KernelArgs args;
  args.k[0] = r;
  args.k[1] = g;
  args.k[2] = bl;
  args.k[3] = a;
  return args;
}
// Multipliers outside their range have no meaning; clamping keeps the 16-bit
// arithmetic of the kernels in the range where it is exact.
KernelArgs Multiplier(int m, int hi) {
  KernelArgs args;
  // For Blend, 300 becomes 256, an exact copy, and -5 becomes 0, which keeps d.
  args.m = std::clamp(m, 0, hi);
  return args;
}

}  // namespace

bool CBlit::Copy(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q) {
  return Run(*this, Kernel::Copy, dst, src, nullptr, D, S, Q, {});
}
bool CBlit::Invert(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q) {
  return Run(*this, Kernel::Invert, dst, src, nullptr, D, S, Q, {});
}
bool CBlit::AddConst(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int16_t kR,
                     int16_t kG, int16_t kB, int16_t kA) {
  return Run(*this, Kernel::AddConst, dst, src, nullptr, D, S, Q, Consts(kR, kG, kB, kA));
}
bool CBlit::SubConst(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int16_t kR,
                     int16_t kG, int16_t kB, int16_t kA) {
  return Run(*this, Kernel::SubConst, dst, src, nullptr, D, S, Q, Consts(kR, kG, kB, kA));
}
bool CBlit::Blend(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int m) {
  // The limit is 256, not 255, because the product is divided by 256: with s = 200 and d = 100,
  // 255 would stop at 199.
  return Run(*this, Kernel::Blend, dst, src, nullptr, D, S, Q, Multiplier(m, 256));
}
bool CBlit::AddScaled(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int m) {
  return Run(*this, Kernel::AddScaled, dst, src, nullptr, D, S, Q, Multiplier(m, 256));
}
bool CBlit::SubScaled(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int m) {
  return Run(*this, Kernel::SubScaled, dst, src, nullptr, D, S, Q, Multiplier(m, 256));
}
bool CBlit::BlendSrcAlpha(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q) {
  return Run(*this, Kernel::BlendSrcAlpha, dst, src, nullptr, D, S, Q, {});
}
bool CBlit::BlendRule(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const Rect& D, const Rect& S,
                      const Rect& Q, int level) {
  // At level 255 the multiplier equals the rule byte; at 0 it is 0 for any byte, and at 510 it is
  // full even for a rule byte of 0. Hence the range is twice 255.
  return Run(*this, Kernel::BlendRule, dst, src, rule, D, S, Q, Multiplier(level, 510));
}
bool CBlit::AddRule(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const Rect& D, const Rect& S, const Rect& Q,
                    int level) {
  return Run(*this, Kernel::AddRule, dst, src, rule, D, S, Q, Multiplier(level, 510));
}
bool CBlit::SubRule(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const Rect& D, const Rect& S, const Rect& Q,
                    int level) {
  return Run(*this, Kernel::SubRule, dst, src, rule, D, S, Q, Multiplier(level, 510));
}
bool CBlit::Monochrome(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q, int16_t oR,
                       int16_t oG, int16_t oB) {
  return Run(*this, Kernel::Monochrome, dst, src, nullptr, D, S, Q, Consts(oR, oG, oB, 0));
}
bool CBlit::MaskToAlpha(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q) {
  // The mask is ORed in, so the destination's alpha must be 0 beforehand if it is to equal the
  // mask.
  return Run(*this, Kernel::MaskToAlpha, dst, src, nullptr, D, S, Q, {});
}
bool CBlit::Over(uint8_t* dst, const uint8_t* src, const Rect& D, const Rect& S, const Rect& Q) {
  return Run(*this, Kernel::Over, dst, src, nullptr, D, S, Q, {});
}

bool CBlit::BlendOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* base, const Rect& D, const Rect& S,
                          const Rect& Q, int m) {
  return Run(*this, Kernel::BlendOverBase, dst, src, base, D, S, Q, Multiplier(m, 256));
}

bool CBlit::BlendRuleOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* rule, const uint8_t* base, const Rect& D,
                              const Rect& S, const Rect& Q, int level) {
  KernelArgs args = Multiplier(level, 510);
  // The rule already occupies the third buffer, so the base travels in the arguments.
  args.base = base;
  return Run(*this, Kernel::BlendRuleOverBase, dst, src, rule, D, S, Q, args);
}

bool CBlit::AddScaledOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* base, const Rect& D, const Rect& S,
                              const Rect& Q, int m) {
  return Run(*this, Kernel::AddScaledOverBase, dst, src, base, D, S, Q, Multiplier(m, 256));
}

bool CBlit::SubScaledOverBase(uint8_t* dst, const uint8_t* src, const uint8_t* base, const Rect& D, const Rect& S,
                              const Rect& Q, int m) {
  return Run(*this, Kernel::SubScaledOverBase, dst, src, base, D, S, Q, Multiplier(m, 256));
}

const char* KernelName(Kernel k) {
  // The names must follow the order of the Kernel enumerators; a missing one would leave a null
  // pointer at the end instead of failing to compile.
  static constexpr const char* kNames[kKernelCount] = {
      "Copy",          "Invert",           "AddConst",          "SubConst",         "Blend",
      "AddScaled",     "SubScaled",        "BlendSrcAlpha",     "BlendRule",        "AddRule",
      "SubRule",       "Monochrome",       "MaskToAlpha",       "Over",             "BlendOverBase",
      "BlendRuleOverBase", "AddScaledOverBase", "SubScaledOverBase"};
  const int i = static_cast<int>(k);
  return i >= 0 && i < kKernelCount ? kNames[i] : "?";
}

const KernelTable& ActiveKernels() {
  // Each vector table is tested for null before it is dereferenced; the scalar table is the
  // fallback that needs no test.
  static const KernelTable& table = Avx2Kernels() ? *Avx2Kernels() : Sse2Kernels() ? *Sse2Kernels() : ScalarKernels();
  return table;
}

}  // namespace sce
