// The kernels written straight from their per-pixel formulas, one pixel at a
// time. This is the reference every vectorised kernel must match byte for
// byte. Included by ScalarKernels.cpp (built without auto-vectorisation, the
// plain scalar twin) and by the benchmarks (built with it, the naive loop a
// compiler makes of these formulas). Everything sits in an unnamed namespace
// so the two builds never merge.
#include <cstdint>

#include "graphics/surface/Blit.h"

namespace sce {
namespace {
namespace ref {

inline uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
// The scaled difference d + floor((s - d) * m / 256), kept modulo 256.
inline uint8_t Scaled(int s, int d, int m) { return static_cast<uint8_t>(d + (((s - d) * m) >> 8)); }
// A rule value's multiplier at a transition level: the rule lets the source
// through from level 255 - v and fully at 510 - v.
inline int RuleM(int r, int level) { return Clamp(r + level - 255); }

// Walks the clipped region bottom line first, pixel by pixel; the rule and
// the base (each optional) are read at the source's addresses.
template <class F>
inline void WalkWithBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const uint8_t* base,
                         F f) {
  const int width = b.Width();
  uint8_t* d = dst + b.dstOffset;
  const uint8_t* s = src + b.srcOffset;
  const uint8_t* r = rule ? rule + b.srcOffset : nullptr;
  const uint8_t* q = base ? base + b.srcOffset : nullptr;
  for (int y = 0; y < b.rows; ++y) {
    for (int x = 0; x < width; ++x) {
      f(d, s, r, q);
      d += 4;
      s += 4;
      if (r) r += 4;
      if (q) q += 4;
    }
    d += b.dstSkip;
    s += b.srcSkip;
    if (r) r += b.srcSkip;
    if (q) q += b.srcSkip;
  }
}

template <class F>
inline void Walk(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, F f) {
  WalkWithBase(b, dst, src, rule, nullptr, [&f](uint8_t* d, const uint8_t* s, const uint8_t* r, const uint8_t*) {
    f(d, s, r);
  });
}

void Copy(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  Walk(b, dst, src, nullptr, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
    for (int c = 0; c < 4; ++c) d[c] = s[c];
  });
}

void Invert(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  Walk(b, dst, src, nullptr, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(255 - s[c]);
  });
}

// Byte order is blue, green, red, alpha; the constants come red, green, blue, alpha.
void AddConst(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const int k[4] = {a.k[2], a.k[1], a.k[0], a.k[3]};
  Walk(b, dst, src, nullptr, [&k](uint8_t* d, const uint8_t* s, const uint8_t*) {
    for (int c = 0; c < 4; ++c) d[c] = Clamp(s[c] + k[c]);
  });
}

void SubConst(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const int k[4] = {a.k[2], a.k[1], a.k[0], a.k[3]};
  Walk(b, dst, src, nullptr, [&k](uint8_t* d, const uint8_t* s, const uint8_t*) {
    for (int c = 0; c < 4; ++c) d[c] = Clamp(s[c] - k[c]);
  });
}

void Blend(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const int m = a.m;
  Walk(b, dst, src, nullptr, [m](uint8_t* d, const uint8_t* s, const uint8_t*) {
    for (int c = 0; c < 4; ++c) d[c] = Scaled(s[c], d[c], m);
  });
}

void AddScaled(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const int m = a.m;
  Walk(b, dst, src, nullptr, [m](uint8_t* d, const uint8_t* s, const uint8_t*) {
    for (int c = 0; c < 4; ++c) d[c] = Clamp(d[c] + ((s[c] * m) >> 8));
  });
}

void SubScaled(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const int m = a.m;
  Walk(b, dst, src, nullptr, [m](uint8_t* d, const uint8_t* s, const uint8_t*) {
    for (int c = 0; c < 4; ++c) d[c] = Clamp(d[c] - ((s[c] * m) >> 8));
  });
}

void BlendSrcAlpha(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  Walk(b, dst, src, nullptr, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
    const int m = s[3];
    for (int c = 0; c < 4; ++c) d[c] = Scaled(s[c], d[c], m);
  });
}

void BlendRule(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  const int level = a.m;
  Walk(b, dst, src, rule, [level](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    for (int c = 0; c < 4; ++c) d[c] = Scaled(s[c], d[c], RuleM(r[c], level));
  });
}

void AddRule(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  const int level = a.m;
  Walk(b, dst, src, rule, [level](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    for (int c = 0; c < 3; ++c) d[c] = Clamp(s[c] + RuleM(r[c], level));
    d[3] = Clamp(s[3] + r[3]);
  });
}

void SubRule(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  const int level = a.m;
  Walk(b, dst, src, rule, [level](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    for (int c = 0; c < 3; ++c) d[c] = Clamp(s[c] - RuleM(r[c], level));
    d[3] = Clamp(s[3] - r[3]);
  });
}

void Monochrome(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const int o[3] = {a.k[2], a.k[1], a.k[0]};
  Walk(b, dst, src, nullptr, [&o](uint8_t* d, const uint8_t* s, const uint8_t*) {
    const int g = ((29 * s[0]) >> 8) + ((150 * s[1]) >> 8) + ((77 * s[2]) >> 8);
    for (int c = 0; c < 3; ++c) d[c] = Clamp(g + o[c]);
    d[3] = static_cast<uint8_t>(g);
  });
}

void MaskToAlpha(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  Walk(b, dst, src, nullptr, [](uint8_t* d, const uint8_t* s, const uint8_t*) { d[3] |= s[0]; });
}

void Over(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  Walk(b, dst, src, nullptr, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
    const int as = s[3];
    if (as == 0) return;
    const int ad = d[3];
    const int x = 65025 - (255 - as) * (255 - ad);  // 255 times the combined alpha
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * as * 255 + d[c] * ad * (255 - as)) / x);
    d[3] = static_cast<uint8_t>(x >> 8);
  });
}

void BlendOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* base, const KernelArgs& a) {
  const int m = a.m;
  Walk(b, dst, src, base, [m](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    for (int c = 0; c < 4; ++c) d[c] = Scaled(s[c], r[c], m);
  });
}

void BlendRuleOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  const int level = a.m;
  WalkWithBase(b, dst, src, rule, a.base, [level](uint8_t* d, const uint8_t* s, const uint8_t* r, const uint8_t* q) {
    for (int c = 0; c < 4; ++c) d[c] = Scaled(s[c], q[c], RuleM(r[c], level));
  });
}

void AddScaledOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* base, const KernelArgs& a) {
  const int m = a.m;
  Walk(b, dst, src, base, [m](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    for (int c = 0; c < 4; ++c) d[c] = Clamp(r[c] + ((s[c] * m) >> 8));
  });
}

void SubScaledOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* base, const KernelArgs& a) {
  const int m = a.m;
  Walk(b, dst, src, base, [m](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    for (int c = 0; c < 4; ++c) d[c] = Clamp(r[c] - ((s[c] * m) >> 8));
  });
}

constexpr KernelFn kTable[kKernelCount] = {
    Copy,       Invert,      AddConst,      SubConst,          Blend,
    AddScaled,  SubScaled,   BlendSrcAlpha, BlendRule,         AddRule,
    SubRule,    Monochrome,  MaskToAlpha,   Over,              BlendOverBase,
    BlendRuleOverBase, AddScaledOverBase, SubScaledOverBase};

}  // namespace ref
}  // namespace
}  // namespace sce
