#pragma once
// GEF: "GGEF", a bitmap info header with five fields masked, then the raw
// 32-bit pixels bottom-up.
#include <cstdint>
#include <vector>

#include "graphics/surface/Bmp.h"

namespace sce {

// XOR-ed into the header's size, width, height and both resolutions.
constexpr uint32_t kGefHeaderMask = 0x5A17C3E9;

class CGef : public CBmp {
 public:
  static constexpr size_t kHeaderSize = 4 + 40;

  using CBmp::Load;
  int Load(ByteSource& in) override;
  int Save(FileSystem& fs, std::string_view path) override;

  // The whole file as Save writes it. False when the surface is empty.
  bool Encode(std::vector<uint8_t>& file) const;
};

}  // namespace sce
