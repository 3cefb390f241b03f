#include "graphics/image/Gfb.h"

#include <cstring>
#include <memory>

#include "graphics/surface/BitmapHeader.h"
#include "platform/FileSystem.h"
#include "resource/Lzss.h"

namespace sce {

namespace {

constexpr uint8_t kMagic[4] = {'G', 'F', 'B', ' '};

// The most a stream of n bytes can decode to: every group of one flag byte and
// eight two-byte references gives 8 x 18 bytes. A raw size beyond this cannot
// come out of the stored data, so the header is refused before allocating.
uint64_t MaxDecodedSize(uint64_t streamBytes) { return (streamBytes + 16) / 17 * 8 * CLzss::kMaxMatch; }

}  // namespace

void CGfb::Scramble(std::span<uint8_t> data, uint32_t key) {
  // Eight bytes at a time: the key repeats every four bytes, so a doubled
  // key lines up with every 8-byte step from the start.
  const uint64_t wide = static_cast<uint64_t>(key) | static_cast<uint64_t>(key) << 32;
  const uint8_t k[4] = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16),
                        static_cast<uint8_t>(key >> 24)};
  size_t i = 0;
  for (; i + 8 <= data.size(); i += 8) {
    uint64_t v;
    std::memcpy(&v, data.data() + i, 8);
    v ^= wide;  // little-endian: byte j of v meets byte j mod 4 of the key
    std::memcpy(data.data() + i, &v, 8);
  }
  for (; i < data.size(); ++i) data[i] ^= k[i & 3];
}

int CGfb::Load(ByteSource& in) {
  Release();
  uint8_t h[kHeaderSize];
  if (in.Read(h, sizeof h) != sizeof h || std::memcmp(h, kMagic, 4) != 0) return 0;
  const uint32_t scrambled = ReadLe32(h + 4);
  const uint32_t compressed = ReadLe32(h + 8);
  const uint32_t packed = ReadLe32(h + 12);
  const uint32_t raw = ReadLe32(h + 16);
  const BitmapInfoHeader info = BitmapInfoHeader::Parse(h + 24);
  // Headers that do not describe a 32-bit surface exactly as large as the
  // pixel data, or data the file cannot hold, give no surface.
  if (!info.HasSurfaceSize(kMaxSurfaceSide) || info.bitCount != 32 || raw != info.PixelBytes()) return 0;
  const uint32_t stored = packed ? packed : raw;
  if (stored > in.Remaining()) return 0;
  if (compressed ? raw > MaxDecodedSize(stored) : stored != raw) return 0;
  if (!CreatePicture(info.width, info.height)) return 0;

  if (!compressed) {
    // Straight into the pixels: the picture is held in memory once.
    if (in.Read(Bits(), raw) != raw) {
      Release();
      return 0;
    }
    if (scrambled) Scramble({Bits(), raw}, ScrambleKey(packed, raw));
    return 1;
  }
  std::vector<uint8_t> data(stored);
  if (in.Read(data.data(), stored) != stored) {
    Release();
    return 0;
  }
  if (scrambled) Scramble(data, ScrambleKey(packed, raw));
  auto codec = std::make_unique<CLzss>();
  if (codec->Decode(data, Bits(), raw) != CLzss::kOk) {
    Release();
    return 0;
  }
  return 1;
}

bool CGfb::Encode(std::vector<uint8_t>& file) const {
  file.clear();
  if (IsEmpty()) return false;
  const uint32_t raw = static_cast<uint32_t>(ByteSize());
  uint32_t compressed = compressionFlag;
  uint32_t packed = 0;
  std::vector<uint8_t> stream;
  const std::span<const uint8_t> pixels(Bits(), raw);
  if (compressed) {
    auto codec = std::make_unique<CLzss>();
    uint32_t length = 0;
    if (codec->Encode(pixels, &stream, length) == CLzss::kOk) {
      packed = length;
      stream.resize(length);
    } else {
      // No saving: stored as it is, and the header says so.
      compressed = 0;
    }
  }
  const size_t stored = compressed ? packed : raw;
  file.resize(kHeaderSize + stored);
  uint8_t* h = file.data();
  std::memcpy(h, kMagic, 4);
  WriteLe32(h + 4, scrambleFlag);
  WriteLe32(h + 8, compressed);
  WriteLe32(h + 12, packed);
  WriteLe32(h + 16, raw);
  WriteLe32(h + 20, static_cast<uint32_t>(kHeaderSize));
  BitmapInfoHeader::Make(Width(), Height()).Write(h + 24);
  std::memcpy(h + kHeaderSize, compressed ? stream.data() : Bits(), stored);
  if (scrambleFlag) Scramble({h + kHeaderSize, stored}, ScrambleKey(packed, raw));
  return true;
}

int CGfb::Save(FileSystem& fs, std::string_view path) {
  std::vector<uint8_t> file;
  if (!Encode(file)) return 0;
  return fs.WriteAll(path, file) ? 1 : 0;
}

}  // namespace sce
