#pragma once
// GFB, the game's own picture format: a 64-byte header ("GFB ", scramble
// flag, compression flag, packed size, raw size, data offset 64, a bitmap
// info header) and the pixel data at offset 64, optionally one LZSS stream,
// optionally XOR-ed with a key made from the two sizes.
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/surface/Bmp.h"

namespace sce {

class CGfb : public CBmp {
 public:
  static constexpr size_t kHeaderSize = 64;

  using CBmp::Load;
  int Load(ByteSource& in) override;
  int Save(FileSystem& fs, std::string_view path) override;

  // The whole file as Save writes it, for writers that do not go through a
  // path (packs, the sample game's build). False when the surface is empty.
  bool Encode(std::vector<uint8_t>& file) const;

  // The key of the scramble step: (NOT packed size) OR raw size.
  static uint32_t ScrambleKey(uint32_t packedSize, uint32_t rawSize) { return ~packedSize | rawSize; }
  // XORs byte i with byte (i mod 4) of the key, little-endian; its own inverse.
  static void Scramble(std::span<uint8_t> data, uint32_t key);

  // Only used when saving.
  uint32_t scrambleFlag = 0;
  uint32_t compressionFlag = 1;
};

}  // namespace sce
