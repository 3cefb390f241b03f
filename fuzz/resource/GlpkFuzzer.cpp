// The GLPK reader on any file.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "resource/Lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto lzss = std::make_unique<sce::CLzss>();
  std::vector<uint8_t> content;
  int result = lzss->ReadGlpk(std::span<const uint8_t>(data, size), content);
  if (result == 0 && content.size() != lzss->glpkHeader().decompressedSize) std::abort();
  if (result != 0 && !content.empty()) std::abort();
  // What reads back is stored again and must read back the same.
  if (result == 0) {
    std::vector<uint8_t> file, again;
    if (!lzss->BuildGlpk(content, lzss->glpkHeader().inverted != 0, file)) std::abort();
    if (lzss->ReadGlpk(file, again) != 0 || again != content) std::abort();
  }
  return 0;
}
