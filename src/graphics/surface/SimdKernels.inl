// The vectorised kernels, written once over a vector type V that wraps one
// instruction set (V128: SSE2, four pixels per step; V256: AVX2, eight).
// Included by KernelsSse2.cpp and KernelsAvx2.cpp after they define V; the
// unnamed namespace keeps the two builds apart.
//
// Every channel is widened from 8 to 16 bits where a product is needed. The
// last pixels of a row that do not fill a vector go through the same vector
// code on a small copy, so the formulas live in one place per kernel.
#include <cstdint>
#include <cstring>

#include "graphics/surface/Blit.h"

namespace sce {
namespace {
namespace simd {

// The rule and the base (each optional) are read at the source's addresses.
template <class V, class Body>
inline void WalkWithBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const uint8_t* base,
                         Body body) {
  constexpr int P = V::kPixels;
  const int width = b.Width();
  uint8_t* d = dst + b.dstOffset;
  const uint8_t* s = src + b.srcOffset;
  const uint8_t* r = rule ? rule + b.srcOffset : nullptr;
  const uint8_t* q = base ? base + b.srcOffset : nullptr;
  alignas(32) uint8_t td[P * 4] = {};
  alignas(32) uint8_t ts[P * 4] = {};
  alignas(32) uint8_t tr[P * 4] = {};
  alignas(32) uint8_t tq[P * 4] = {};
  const int full = width - width % P;
  const size_t tail = static_cast<size_t>(width - full) * 4;
  for (int y = 0; y < b.rows; ++y) {
    for (int x = 0; x < full; x += P) body(d + x * 4, s + x * 4, r ? r + x * 4 : nullptr, q ? q + x * 4 : nullptr);
    if (tail) {
      std::memcpy(td, d + full * 4, tail);
      std::memcpy(ts, s + full * 4, tail);
      if (r) std::memcpy(tr, r + full * 4, tail);
      if (q) std::memcpy(tq, q + full * 4, tail);
      body(td, ts, r ? tr : nullptr, q ? tq : nullptr);
      std::memcpy(d + full * 4, td, tail);
    }
    const int row = width * 4;
    d += row + b.dstSkip;
    s += row + b.srcSkip;
    if (r) r += row + b.srcSkip;
    if (q) q += row + b.srcSkip;
  }
}

template <class V, class Body>
inline void Walk(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, Body body) {
  WalkWithBase<V>(b, dst, src, rule, nullptr,
                  [&body](uint8_t* d, const uint8_t* s, const uint8_t* r, const uint8_t*) { body(d, s, r); });
}

inline bool AllBytes(const KernelArgs& a) {
  for (int c = 0; c < 4; ++c)
    if (a.k[c] < 0 || a.k[c] > 255) return false;
  return true;
}
// The constants (red, green, blue, alpha) as the bytes of one pixel word.
inline uint32_t PixelWord(const KernelArgs& a) {
  return static_cast<uint32_t>(a.k[2] & 0xFF) | static_cast<uint32_t>(a.k[1] & 0xFF) << 8 |
         static_cast<uint32_t>(a.k[0] & 0xFF) << 16 | static_cast<uint32_t>(a.k[3] & 0xFF) << 24;
}

template <class V>
void Copy(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  const size_t row = static_cast<size_t>(b.Width()) * 4;
  uint8_t* d = dst + b.dstOffset;
  const uint8_t* s = src + b.srcOffset;
  if (b.srcSkip == 0 && b.dstSkip == 0) {
    std::memmove(d, s, row * b.rows);
    return;
  }
  for (int y = 0; y < b.rows; ++y) {
    std::memmove(d, s, row);
    d += row + b.dstSkip;
    s += row + b.srcSkip;
  }
}

template <class V>
void Invert(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  const auto ones = V::Set8(0xFF);
  Walk<V>(b, dst, src, nullptr,
          [=](uint8_t* d, const uint8_t* s, const uint8_t*) { V::Store(d, V::Xor(V::Load(s), ones)); });
}

template <class V, bool kAdd>
void ConstKernel(const CBlit& b, uint8_t* dst, const uint8_t* src, const KernelArgs& a) {
  if (AllBytes(a)) {  // the usual case: one saturating byte operation
    const auto k = V::Set32(PixelWord(a));
    Walk<V>(b, dst, src, nullptr, [=](uint8_t* d, const uint8_t* s, const uint8_t*) {
      const auto p = V::Load(s);
      V::Store(d, kAdd ? V::AddsU8(p, k) : V::SubsU8(p, k));
    });
    return;
  }
  const auto k = V::Set4x16(a.k[2], a.k[1], a.k[0], a.k[3]);
  const auto z = V::Zero();
  Walk<V>(b, dst, src, nullptr, [=](uint8_t* d, const uint8_t* s, const uint8_t*) {
    const auto p = V::Load(s);
    const auto lo = V::UnpackLo8(p, z), hi = V::UnpackHi8(p, z);
    V::Store(d,
             kAdd ? V::Packus16(V::Adds16(lo, k), V::Adds16(hi, k)) : V::Packus16(V::Subs16(lo, k), V::Subs16(hi, k)));
  });
}
template <class V>
void AddConst(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  ConstKernel<V, true>(b, dst, src, a);
}
template <class V>
void SubConst(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  ConstKernel<V, false>(b, dst, src, a);
}

// The blends work on the even and the odd bytes of each 16-bit lane
// separately (blue and red, green and alpha), which needs no unpacking.
// d + floor((s - d) * m / 256) mod 256: the low 16 bits of the product hold
// floor(product / 256) mod 256 in their high byte, and the byte add wraps the
// same way. mEven and mOdd hold the multiplier of the even and odd byte.
template <class V>
inline typename V::I BlendBytes(typename V::I ps, typename V::I pd, typename V::I mEven, typename V::I mOdd) {
  const auto low = V::Set16(0x00FF);
  const auto high = V::Set16(static_cast<int16_t>(0xFF00));
  const auto even = V::Mullo16(V::Sub16(V::And(ps, low), V::And(pd, low)), mEven);
  const auto odd = V::Mullo16(V::Sub16(V::Srl16(ps, 8), V::Srl16(pd, 8)), mOdd);
  return V::Add8(pd, V::Or(V::Srl16(even, 8), V::And(odd, high)));
}

template <class V>
void Blend(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const auto m = V::Set16(static_cast<int16_t>(a.m));
  Walk<V>(b, dst, src, nullptr, [=](uint8_t* d, const uint8_t* s, const uint8_t*) {
    V::Store(d, BlendBytes<V>(V::Load(s), V::Load(d), m, m));
  });
}

// (s * m) >> 8 for every byte, m in 0..256.
template <class V>
inline typename V::I ScaleBytes(typename V::I ps, typename V::I m) {
  const auto low = V::Set16(0x00FF);
  const auto high = V::Set16(static_cast<int16_t>(0xFF00));
  const auto even = V::Mullo16(V::And(ps, low), m);
  const auto odd = V::Mullo16(V::Srl16(ps, 8), m);
  return V::Or(V::Srl16(even, 8), V::And(odd, high));
}

// Over d, or over a base read at the source's addresses (the rule slot).
template <class V, bool kAdd>
void ScaledKernel(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* base, const KernelArgs& a) {
  const auto m = V::Set16(static_cast<int16_t>(a.m));
  Walk<V>(b, dst, src, base, [=](uint8_t* d, const uint8_t* s, const uint8_t* q) {
    const auto t = ScaleBytes<V>(V::Load(s), m);
    const auto pd = V::Load(q ? q : d);
    V::Store(d, kAdd ? V::AddsU8(pd, t) : V::SubsU8(pd, t));
  });
}
template <class V>
void AddScaled(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  ScaledKernel<V, true>(b, dst, src, nullptr, a);
}
template <class V>
void SubScaled(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  ScaledKernel<V, false>(b, dst, src, nullptr, a);
}
template <class V>
void AddScaledOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* base, const KernelArgs& a) {
  ScaledKernel<V, true>(b, dst, src, base, a);
}
template <class V>
void SubScaledOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* base, const KernelArgs& a) {
  ScaledKernel<V, false>(b, dst, src, base, a);
}

template <class V>
void BlendSrcAlpha(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  Walk<V>(b, dst, src, nullptr, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
    const auto ps = V::Load(s);
    const auto m = V::AlphaInBothWords(ps);  // the pixel's alpha for its even and its odd bytes
    V::Store(d, BlendBytes<V>(ps, V::Load(d), m, m));
  });
}

// The base takes the rule's place: it is read at the source's addresses.
template <class V>
void BlendOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* base, const KernelArgs& a) {
  const auto m = V::Set16(static_cast<int16_t>(a.m));
  Walk<V>(b, dst, src, base, [=](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    V::Store(d, BlendBytes<V>(V::Load(s), V::Load(r), m, m));
  });
}

// clamp(r + level - 255) for every byte, as one saturating byte operation.
template <class V>
struct RuleMultiplier {
  typename V::I k;
  bool up;
  explicit RuleMultiplier(int level)
      : k(V::Set8(static_cast<uint8_t>(level >= 255 ? level - 255 : 255 - level))), up(level >= 255) {}
  typename V::I operator()(typename V::I r) const { return up ? V::AddsU8(r, k) : V::SubsU8(r, k); }
};

// Over d, or over a base (a transition over the old picture, in one pass).
template <class V>
void RuleBlend(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const uint8_t* base, int level) {
  const RuleMultiplier<V> mult(level);
  const auto low = V::Set16(0x00FF);
  WalkWithBase<V>(b, dst, src, rule, base, [=](uint8_t* d, const uint8_t* s, const uint8_t* r, const uint8_t* q) {
    const auto m = mult(V::Load(r));
    V::Store(d, BlendBytes<V>(V::Load(s), V::Load(q ? q : d), V::And(m, low), V::Srl16(m, 8)));
  });
}
template <class V>
void BlendRule(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  RuleBlend<V>(b, dst, src, rule, nullptr, a.m);
}
template <class V>
void BlendRuleOverBase(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  RuleBlend<V>(b, dst, src, rule, a.base, a.m);
}

// The colour bytes take the level-shifted rule value, the alpha byte the
// rule's own alpha.
template <class V, bool kAdd>
void RuleKernel(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  const RuleMultiplier<V> mult(a.m);
  const auto colours = V::Set32(0x00FFFFFFu);
  Walk<V>(b, dst, src, rule, [=](uint8_t* d, const uint8_t* s, const uint8_t* r) {
    const auto pr = V::Load(r);
    const auto k = V::Or(V::And(mult(pr), colours), V::AndNot(colours, pr));
    const auto ps = V::Load(s);
    V::Store(d, kAdd ? V::AddsU8(ps, k) : V::SubsU8(ps, k));
  });
}
template <class V>
void AddRule(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  RuleKernel<V, true>(b, dst, src, rule, a);
}
template <class V>
void SubRule(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t* rule, const KernelArgs& a) {
  RuleKernel<V, false>(b, dst, src, rule, a);
}

template <class V>
void Monochrome(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs& a) {
  const auto low = V::Set32(0xFF);
  const auto wb = V::Set32(29), wg = V::Set32(150), wr = V::Set32(77);
  const auto o = V::Set4x16(a.k[2], a.k[1], a.k[0], 0);
  Walk<V>(b, dst, src, nullptr, [=](uint8_t* d, const uint8_t* s, const uint8_t*) {
    const auto p = V::Load(s);
    // One channel in the low word of every 32-bit lane, high word zero.
    const auto cb = V::And(p, low), cg = V::And(V::Srl32(p, 8), low), cr = V::And(V::Srl32(p, 16), low);
    const auto g = V::Add16(V::Add16(V::Srl16(V::Mullo16(cb, wb), 8), V::Srl16(V::Mullo16(cg, wg), 8)),
                            V::Srl16(V::Mullo16(cr, wr), 8));
    const auto gg = V::Or(g, V::Sll32(g, 16));  // g in both words of each lane
    const auto lo = V::Adds16(V::UnpackLo32(gg, gg), o), hi = V::Adds16(V::UnpackHi32(gg, gg), o);
    V::Store(d, V::Packus16(lo, hi));
  });
}

template <class V>
void MaskToAlpha(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  Walk<V>(b, dst, src, nullptr, [](uint8_t* d, const uint8_t* s, const uint8_t*) {
    V::Store(d, V::Or(V::Load(d), V::Sll32(V::Load(s), 24)));
  });
}

// Straight-alpha compositing in single precision. Every product and sum here
// is an integer below 2^24 and so exact; the quotient N / X (N <= 255 X,
// X <= 65025) is correctly rounded, and because an integer k + 1 lies at
// least 1 / X >= 1 / 65025 above N / X while half a unit in the last place
// below 256 is 2^-17, rounding never reaches the next integer: truncating
// the float quotient gives exactly the integer division.
template <class V>
void Over(const CBlit& b, uint8_t* dst, const uint8_t* src, const uint8_t*, const KernelArgs&) {
  const auto low = V::Set32(0xFF);
  const auto z = V::Zero();
  const auto f255 = V::SetF(255.0f);
  Walk<V>(b, dst, src, nullptr, [=](uint8_t* d, const uint8_t* s, const uint8_t*) {
    const auto ps = V::Load(s), pd = V::Load(d);
    const auto asI = V::Srl32(ps, 24);
    const auto as = V::CvtF(asI), ad = V::CvtF(V::Srl32(pd, 24));
    const auto ws = V::MulF(as, f255);                  // weight of the source: As * 255
    const auto wd = V::MulF(ad, V::SubF(f255, as));     // weight of the destination: Ad * (255 - As)
    const auto x = V::AddF(ws, wd);                     // 65025 - (255 - As) * (255 - Ad)
    auto out = V::Sll32(V::Srl32(V::CvttI(x), 8), 24);  // alpha: the high byte of X
    for (int shift = 0; shift < 24; shift += 8) {
      const auto sc = V::CvtF(V::And(V::Srl32(ps, shift), low));
      const auto dc = V::CvtF(V::And(V::Srl32(pd, shift), low));
      const auto q = V::CvttI(V::DivF(V::AddF(V::MulF(sc, ws), V::MulF(dc, wd)), x));
      out = V::Or(out, V::Sll32(q, shift));
    }
    const auto keep = V::CmpEq32(asI, z);  // a transparent source leaves d as it was
    V::Store(d, V::Or(V::And(keep, pd), V::AndNot(keep, out)));
  });
}

template <class V>
KernelTable MakeTable(const char* name) {
  return KernelTable{
      name,
      {Copy<V>, Invert<V>, AddConst<V>, SubConst<V>, Blend<V>, AddScaled<V>, SubScaled<V>, BlendSrcAlpha<V>,
       BlendRule<V>, AddRule<V>, SubRule<V>, Monochrome<V>, MaskToAlpha<V>, Over<V>, BlendOverBase<V>,
       BlendRuleOverBase<V>, AddScaledOverBase<V>, SubScaledOverBase<V>}};
}

}  // namespace simd
}  // namespace
}  // namespace sce
