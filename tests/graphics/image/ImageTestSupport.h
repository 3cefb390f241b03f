#pragma once
// Pictures and file images made by the image tests themselves.
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "graphics/surface/Bmp.h"

namespace sce::test {

// Smooth bands: compresses well.
inline void Bands(CBmp& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.SetPixel(x, y, 0xFF000000u | (static_cast<uint32_t>((x / 8) * 0x10203 + (y / 4) * 0x30201) & 0xFFFFFFu));
}
// Random bytes: the LZSS encoder gives up on them.
inline void Noise(CBmp& s, uint32_t seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < s.ByteSize(); ++i) s.Bits()[i] = static_cast<uint8_t>(rng());
}

inline bool SamePixels(const CBmp& a, const CBmp& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && !a.IsEmpty() && !b.IsEmpty() &&
         std::memcmp(a.Bits(), b.Bits(), a.ByteSize()) == 0;
}

// Loads a file image with the given class; the surface, or null.
template <class T>
std::unique_ptr<T> LoadFrom(const std::vector<uint8_t>& file) {
  auto image = std::make_unique<T>();
  MemorySource in(file.data(), file.size());
  const int result = image->Load(in);
  if (result != (image->IsEmpty() ? 0 : 1)) return nullptr;  // result and state must agree
  return image->IsEmpty() ? nullptr : std::move(image);
}

// Encodes a w x h picture whose pixel (x, y) is rgb(x, y) (or grey(x, y)).
inline std::vector<uint8_t> EncodeJpeg(int w, int h, bool grey, bool progressive, uint32_t (*colour)(int, int)) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < w; ++x) {
      const uint32_t v = colour(x, static_cast<int>(c.next_scanline));
      if (grey) {
        row[x] = static_cast<uint8_t>(v);
      } else {
        row[x * 3] = static_cast<uint8_t>(v >> 16);
        row[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(v);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> file(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return file;
}

}  // namespace sce::test
