/*
 * Converts the 40-byte header between raw bytes and a struct, one byte at a time, so neither the
 * host's byte order nor the pointer's alignment matters. Parse takes whatever values the bytes
 * hold, so HasSurfaceSize has to pass before PixelBytes is a meaningful buffer size. Make and
 * Write go the other way, from a width and height to bytes.
 */
#pragma once
// The 40-byte bitmap info header that the BMP, GFB and GEF files share, and
// little-endian field access for the image readers and writers.
#include <cstdint>
#include <cstring>

namespace sce {

inline uint32_t ReadLe32(const uint8_t* p) {
  // Bytes 78 56 34 12 give 0x12345678. Each byte is cast before its shift because a top byte of
  // 0x80 or more, promoted to int, would reach the sign bit.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void WriteLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline void WriteLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

struct BitmapInfoHeader {
  static constexpr size_t kSize = 40;

  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows bottom-up
  uint16_t planes = 1;
  uint16_t bitCount = 32;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;

  static BitmapInfoHeader Make(int width, int height) {
    BitmapInfoHeader h;
    h.width = width;
    h.height = height;
    return h;
  }
  // Needs kSize readable bytes at p; the offsets must stay the same as in Write.
  static BitmapInfoHeader Parse(const uint8_t* p) {
    BitmapInfoHeader h;
    h.size = ReadLe32(p);
    h.width = static_cast<int32_t>(ReadLe32(p + 4));
    h.height = static_cast<int32_t>(ReadLe32(p + 8));
    h.planes = ReadLe16(p + 12);
    h.bitCount = ReadLe16(p + 14);
    h.compression = ReadLe32(p + 16);
    h.imageSize = ReadLe32(p + 20);
    h.xPelsPerMeter = static_cast<int32_t>(ReadLe32(p + 24));
    h.yPelsPerMeter = static_cast<int32_t>(ReadLe32(p + 28));
    h.colorsUsed = ReadLe32(p + 32);
    h.colorsImportant = ReadLe32(p + 36);
    return h;
  }
  void Write(uint8_t* p) const {
    WriteLe32(p, size);
    WriteLe32(p + 4, static_cast<uint32_t>(width));
    WriteLe32(p + 8, static_cast<uint32_t>(height));
    WriteLe16(p + 12, planes);
    WriteLe16(p + 14, bitCount);
    WriteLe32(p + 16, compression);
    WriteLe32(p + 20, imageSize);
    WriteLe32(p + 24, static_cast<uint32_t>(xPelsPerMeter));
    WriteLe32(p + 28, static_cast<uint32_t>(yPelsPerMeter));
    WriteLe32(p + 32, colorsUsed);
    WriteLe32(p + 36, colorsImportant);
  }
  // A size a surface can have: 1..kMaxSurfaceSide each way, rows bottom-up.
  bool HasSurfaceSize(int maxSide) const { return width > 0 && height > 0 && width <= maxSide && height <= maxSide; }
  // Counts four bytes per pixel whatever bitCount says. Widening before multiplying keeps 40000 x
  // 40000 at 6400000000, more than 32 bits hold.
  uint64_t PixelBytes() const { return static_cast<uint64_t>(width) * 4 * static_cast<uint64_t>(height); }
};

}  // namespace sce
