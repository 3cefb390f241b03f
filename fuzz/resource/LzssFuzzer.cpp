// The LZSS decoder on any stream and output size, checked against the
// decode-until-the-end form; and encode-then-decode of the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "resource/Lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the output size, up to 64 KiB.
  size_t wanted = size_t(data[0]) | size_t(data[1]) << 8;
  std::span<const uint8_t> stream(data + 2, size - 2);
  auto lzss = std::make_unique<sce::CLzss>();

  std::vector<uint8_t> all;
  int allResult = lzss->DecodeAll(stream, all);

  // Exactly `wanted` bytes of heap, so any write past the end is caught.
  std::unique_ptr<uint8_t[]> out(new uint8_t[wanted ? wanted : 1]);
  int result = lzss->Decode(stream, out.get(), wanted);
  if (wanted == 0) {
    if (result != sce::CLzss::kNothingToDo) std::abort();
  } else if (all.size() >= wanted) {
    // Enough output before the stream ran out (or was cut): same bytes.
    if (result != sce::CLzss::kOk || std::memcmp(out.get(), all.data(), wanted) != 0) std::abort();
  } else if (allResult == sce::CLzss::kOk && result != sce::CLzss::kTruncated) {
    std::abort();
  }

  std::vector<uint8_t> encoded, back;
  uint32_t length = 0;
  std::span<const uint8_t> input(data, size);
  if (lzss->Encode(input, &encoded, length) == sce::CLzss::kOk) {
    if (encoded.size() != length || length >= size - 8) std::abort();
    if (lzss->Decode(encoded, back, size) != sce::CLzss::kOk || back != std::vector<uint8_t>(data, data + size))
      std::abort();
  }
  std::vector<uint8_t> stream2 = lzss->EncodeStream(input);
  if (lzss->Decode(stream2, back, size) != sce::CLzss::kOk || back != std::vector<uint8_t>(data, data + size))
    std::abort();
  return 0;
}
