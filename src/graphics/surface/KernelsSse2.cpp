// The kernels on SSE2, which every x86-64 processor has: four pixels per step.
#include "graphics/surface/Blit.h"
#include "graphics/surface/VectorKernels.h"

#if SCE_X86_KERNELS
#include <emmintrin.h>

#include <cstdint>

namespace sce {
namespace {

struct V128 {
  using I = __m128i;
  using F = __m128;
  // Must match the register: 16 bytes at 4 bytes per pixel.
  static constexpr int kPixels = 4;

  // Needs no alignment, but reads 16 bytes, so all four pixels must lie inside the buffer.
  static I Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  static void Store(void* p, I v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  static I Zero() { return _mm_setzero_si128(); }
  // The intrinsic takes a signed char; the cast keeps the bits, so 200 still fills each byte with
  // 0xC8.
  static I Set8(uint8_t v) { return _mm_set1_epi8(static_cast<char>(v)); }
  static I Set16(int16_t v) { return _mm_set1_epi16(v); }
  static I Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  // Four words for one pixel (blue, green, red, alpha), repeated.
  static I Set4x16(int16_t b, int16_t g, int16_t r, int16_t a) { return _mm_setr_epi16(b, g, r, a, b, g, r, a); }
  static I And(I a, I b) { return _mm_and_si128(a, b); }
  static I Or(I a, I b) { return _mm_or_si128(a, b); }
  static I Xor(I a, I b) { return _mm_xor_si128(a, b); }
  static I AndNot(I a, I b) { return _mm_andnot_si128(a, b); }  // ~a & b
  static I Add8(I a, I b) { return _mm_add_epi8(a, b); }
  // Saturates: 200 + 100 gives 255, where Add8 would wrap to 44.
  static I AddsU8(I a, I b) { return _mm_adds_epu8(a, b); }
  // Stops at zero: 100 - 200 gives 0.
  static I SubsU8(I a, I b) { return _mm_subs_epu8(a, b); }
  static I UnpackLo8(I a, I b) { return _mm_unpacklo_epi8(a, b); }
  static I UnpackHi8(I a, I b) { return _mm_unpackhi_epi8(a, b); }
  static I UnpackLo32(I a, I b) { return _mm_unpacklo_epi32(a, b); }
  static I UnpackHi32(I a, I b) { return _mm_unpackhi_epi32(a, b); }
  // Reads the words as signed and clamps them to 0..255: 300 becomes 255 and -5 becomes 0.
  static I Packus16(I a, I b) { return _mm_packus_epi16(a, b); }
  static I Add16(I a, I b) { return _mm_add_epi16(a, b); }
  static I Sub16(I a, I b) { return _mm_sub_epi16(a, b); }
  static I Adds16(I a, I b) { return _mm_adds_epi16(a, b); }
  static I Subs16(I a, I b) { return _mm_subs_epi16(a, b); }
  static I Mullo16(I a, I b) { return _mm_mullo_epi16(a, b); }
  static I Srl16(I a, int n) { return _mm_srli_epi16(a, n); }
  static I Srl32(I a, int n) { return _mm_srli_epi32(a, n); }
  static I Sll32(I a, int n) { return _mm_slli_epi32(a, n); }
  static I CmpEq32(I a, I b) { return _mm_cmpeq_epi32(a, b); }
  // Each pixel's alpha byte in both 16-bit words of its 32-bit lane.
  static I AlphaInBothWords(I p) {
    // The shift brings in zeros, so alpha 0x80 gives 0x00000080 here and 0x00800080 after the Or.
    const I a = _mm_srli_epi32(p, 24);
    return _mm_or_si128(a, _mm_slli_epi32(a, 16));
  }
  static F SetF(float v) { return _mm_set1_ps(v); }
  static F CvtF(I a) { return _mm_cvtepi32_ps(a); }
  // Cuts toward zero and does not round: 2.9 becomes 2.
  static I CvttI(F a) { return _mm_cvttps_epi32(a); }
  static F AddF(F a, F b) { return _mm_add_ps(a, b); }
  static F SubF(F a, F b) { return _mm_sub_ps(a, b); }
  static F MulF(F a, F b) { return _mm_mul_ps(a, b); }
  static F DivF(F a, F b) { return _mm_div_ps(a, b); }
};

}  // namespace
}  // namespace sce

#include "graphics/surface/SimdKernels.inl"

namespace sce {

const KernelTable* Sse2Kernels() {
  // Built on the first call, once even if threads race for it; the pointer stays good until the
  // process exits.
  static const KernelTable table = simd::MakeTable<V128>("sse2");
  return &table;
}

}  // namespace sce

#else

namespace sce {

const KernelTable* Sse2Kernels() { return nullptr; }

}  // namespace sce

#endif
