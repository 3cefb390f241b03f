// The kernels on AVX2: eight pixels per step. Compiled for AVX2 function by
// function, so the rest of the program still runs on any x86-64; the table is
// only handed out when the processor has AVX2.
#include "graphics/surface/Blit.h"
#include "graphics/surface/VectorKernels.h"

#if SCE_X86_KERNELS
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace sce {
namespace {

struct V256 {
  using I = __m256i;
  using F = __m256;
  static constexpr int kPixels = 8;

  static I Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  static void Store(void* p, I v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
  static I Zero() { return _mm256_setzero_si256(); }
  static I Set8(uint8_t v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static I Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static I Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  // Four words for one pixel (blue, green, red, alpha), repeated.
  static I Set4x16(int16_t b, int16_t g, int16_t r, int16_t a) {
    return _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
  }
  static I And(I a, I b) { return _mm256_and_si256(a, b); }
  static I Or(I a, I b) { return _mm256_or_si256(a, b); }
  static I Xor(I a, I b) { return _mm256_xor_si256(a, b); }
  static I AndNot(I a, I b) { return _mm256_andnot_si256(a, b); }  // ~a & b
  static I Add8(I a, I b) { return _mm256_add_epi8(a, b); }
  static I AddsU8(I a, I b) { return _mm256_adds_epu8(a, b); }
  static I SubsU8(I a, I b) { return _mm256_subs_epu8(a, b); }
  static I UnpackLo8(I a, I b) { return _mm256_unpacklo_epi8(a, b); }
  static I UnpackHi8(I a, I b) { return _mm256_unpackhi_epi8(a, b); }
  static I UnpackLo32(I a, I b) { return _mm256_unpacklo_epi32(a, b); }
  static I UnpackHi32(I a, I b) { return _mm256_unpackhi_epi32(a, b); }
  static I Packus16(I a, I b) { return _mm256_packus_epi16(a, b); }
  static I Add16(I a, I b) { return _mm256_add_epi16(a, b); }
  static I Sub16(I a, I b) { return _mm256_sub_epi16(a, b); }
  static I Adds16(I a, I b) { return _mm256_adds_epi16(a, b); }
  static I Subs16(I a, I b) { return _mm256_subs_epi16(a, b); }
  static I Mullo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
  static I Srl16(I a, int n) { return _mm256_srli_epi16(a, n); }
  static I Srl32(I a, int n) { return _mm256_srli_epi32(a, n); }
  static I Sll32(I a, int n) { return _mm256_slli_epi32(a, n); }
  static I CmpEq32(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
  // Each pixel's alpha byte in both 16-bit words of its 32-bit lane: one byte shuffle.
  static I AlphaInBothWords(I p) {
    const I pick = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7, -1, 7,
                                    -1, 11, -1, 11, -1, 15, -1, 15, -1);
    return _mm256_shuffle_epi8(p, pick);
  }
  static F SetF(float v) { return _mm256_set1_ps(v); }
  static F CvtF(I a) { return _mm256_cvtepi32_ps(a); }
  static I CvttI(F a) { return _mm256_cvttps_epi32(a); }
  static F AddF(F a, F b) { return _mm256_add_ps(a, b); }
  static F SubF(F a, F b) { return _mm256_sub_ps(a, b); }
  static F MulF(F a, F b) { return _mm256_mul_ps(a, b); }
  static F DivF(F a, F b) { return _mm256_div_ps(a, b); }
};

}  // namespace
}  // namespace sce

#include "graphics/surface/SimdKernels.inl"

namespace sce {
namespace {
const KernelTable& Avx2Table() {
  static const KernelTable table = simd::MakeTable<V256>("avx2");
  return table;
}
}  // namespace
}  // namespace sce

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace sce {

const KernelTable* Avx2Kernels() {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return &Avx2Table();
}

}  // namespace sce

#else

namespace sce {

const KernelTable* Avx2Kernels() { return nullptr; }

}  // namespace sce

#endif
