// The scalar reference kernels, kept scalar: the compiler must not turn them
// into vector code, or they would stop being an independent twin of the
// vectorised kernels (and a fair baseline for them).
#include <cstdint>

#include "graphics/surface/Blit.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-vectorize", "no-tree-slp-vectorize")
#endif

#include "graphics/surface/ScalarKernels.inl"


namespace sce {

const KernelTable& ScalarKernels() {
  static const KernelTable table = [] {
    KernelTable t{"scalar", {}};
    for (int i = 0; i < kKernelCount; ++i) t.fn[i] = ref::kTable[i];
    return t;
  }();
  return table;
}

}  // namespace sce
