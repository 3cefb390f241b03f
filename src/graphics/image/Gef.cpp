/*
 * Reads and writes pictures as a 44-byte head followed by raw pixels. Load checks the head before
 * it makes a surface and then reads the pixels straight into it; Encode builds the same layout in
 * memory, which Save writes out. Both directions pass the info header through Mask.
 */
#include "graphics/image/Gef.h"

#include <cstring>

#include "graphics/surface/BitmapHeader.h"
#include "platform/FileSystem.h"

namespace sce {

namespace {

constexpr uint8_t kMagic[4] = {'G', 'G', 'E', 'F'};

// XOR undoes itself, so one function both masks and unmasks: width 0x320 becomes 0x5A17C0C9 and
// back. bitCount is left as it is.
void Mask(BitmapInfoHeader& h) {
  h.size ^= kGefHeaderMask;
  h.width = static_cast<int32_t>(static_cast<uint32_t>(h.width) ^ kGefHeaderMask);
  h.height = static_cast<int32_t>(static_cast<uint32_t>(h.height) ^ kGefHeaderMask);
  h.xPelsPerMeter = static_cast<int32_t>(static_cast<uint32_t>(h.xPelsPerMeter) ^ kGefHeaderMask);
  h.yPelsPerMeter = static_cast<int32_t>(static_cast<uint32_t>(h.yPelsPerMeter) ^ kGefHeaderMask);
}

}  // namespace

int CGef::Load(ByteSource& in) {
  Release();
  uint8_t head[kHeaderSize];
  if (in.Read(head, sizeof head) != sizeof head || std::memcmp(head, kMagic, 4) != 0) return 0;
  BitmapInfoHeader info = BitmapInfoHeader::Parse(head + 4);
  Mask(info);
  if (!info.HasSurfaceSize(kMaxSurfaceSide) || info.bitCount != 32) return 0;
  const uint64_t bytes = info.PixelBytes();
  // The size is held against the bytes left first, so a short file with a large header allocates
  // no surface.
  if (bytes > in.Remaining() || !CreatePicture(info.width, info.height)) return 0;
  if (in.Read(Bits(), bytes) != bytes) {
    Release();
    return 0;
  }
  return 1;
}

bool CGef::Encode(std::vector<uint8_t>& file) const {
  file.clear();
  if (IsEmpty()) return false;
  file.resize(kHeaderSize + ByteSize());
  std::memcpy(file.data(), kMagic, 4);
  BitmapInfoHeader info = BitmapInfoHeader::Make(Width(), Height());
  Mask(info);
  info.Write(file.data() + 4);
  std::memcpy(file.data() + kHeaderSize, Bits(), ByteSize());
  return true;
}

int CGef::Save(FileSystem& fs, std::string_view path) {
  std::vector<uint8_t> file;
  if (!Encode(file)) return 0;
  return fs.WriteAll(path, file) ? 1 : 0;
}

}  // namespace sce
