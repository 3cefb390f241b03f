#pragma once
// A frozen copy of the LZSS encoder as it stood before it was tuned for
// speed. Its streams are part of the file formats, so the tuned encoder must
// give the same bytes, results and counters on every input.
#include <cstdint>
#include <span>
#include <vector>

namespace sce::reference {

struct EncodeResult {
  int result = 0;               // 0 = compressed, 1 = gave up
  uint32_t outputSize = 12345;  // left as is for an empty input
  std::vector<uint8_t> stream;  // empty when giving up
};

// giveUp: apply the rule "shorter than size - 8 or give up"; without it the
// whole stream is produced (the GLPK form).
EncodeResult Encode(std::span<const uint8_t> source, bool write, bool giveUp);

}  // namespace sce::reference
