// The GSUB reader of vertical alternates over arbitrary bytes (a damaged font file).
#include <cstddef>
#include <cstdint>

#include "platform/VerticalSubst.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto m = sce::ReadVerticalSubstitutions(data, size);
  for (auto [from, to] : m) {
    if (from > 0xFFFF || to > 0xFFFF) __builtin_trap();
  }
  return 0;
}
