// Feeds arbitrary bytes to one image reader. A load must either give no
// surface or a surface whose size matches its header limits; every pixel of
// a surface is read so that a half-made one shows up under the sanitizers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"
#include "graphics/image/Jpg.h"

#if defined(SCE_FUZZ_GFB)
using Image = sce::CGfb;
#elif defined(SCE_FUZZ_GEF)
using Image = sce::CGef;
#elif defined(SCE_FUZZ_JPG)
using Image = sce::CJpg;
#else
using Image = sce::CBmp;
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Image image;
  sce::MemorySource in(data, size);
  const int result = image.Load(in);
  if (result != (image.IsEmpty() ? 0 : 1)) std::abort();
  if (!image.IsEmpty()) {
    if (image.Width() < 1 || image.Height() < 1 || image.Width() > sce::kMaxSurfaceSide ||
        image.Height() > sce::kMaxSurfaceSide)
      std::abort();
    uint32_t sum = 0;
    for (size_t i = 0; i < image.ByteSize(); ++i) sum += image.Bits()[i];
    volatile uint32_t sink = sum;
    (void)sink;
  }
  return 0;
}
