/*
 * Turns a picture into the bytes of a JPEG or 24-bit BMP file in memory, both dropping alpha, so a
 * transparent pixel comes out with whatever colour it stores.
 */
#include "Formats.h"

#include <jpeglib.h>

#include <cstdlib>

namespace sce::demo {

Bytes EncodeJpeg(const CBmp& img, int quality) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // libjpeg needs its error handler set before jpeg_create_compress, which can already report
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = JDIMENSION(img.Width());
  c.image_height = JDIMENSION(img.Height());
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(size_t(img.Width()) * 3);
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      uint32_t p = img.PixelAt(x, y);
      row[size_t(x) * 3] = uint8_t(p >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // With a null start buffer libjpeg allocates its own, and pointer and size are final only after
  // jpeg_finish_compress; the bytes are copied out before the buffer is freed.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Bytes EncodeBmp(const CBmp& img) {
  // Rows are padded to a multiple of 4 bytes: w = 5 needs 15, so the stride is 16 with one zero
  // byte.
  const int w = img.Width(), h = img.Height(), stride = (w * 3 + 3) & ~3;
  const uint32_t pixels = uint32_t(stride) * uint32_t(h), total = 54 + pixels;
  Bytes b;
  // Writes the low byte first, as BMP headers require.
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  b.push_back('B');
  b.push_back('M');
  put(total, 4), put(0, 4), put(54, 4);
  put(40, 4), put(uint32_t(w), 4), put(uint32_t(h), 4), put(1, 2), put(24, 2), put(0, 4), put(pixels, 4);
  put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  for (int y = h - 1; y >= 0; --y) {  // bottom-up rows
    for (int x = 0; x < w; ++x) {
      uint32_t p = img.PixelAt(x, y);
      b.push_back(uint8_t(p)), b.push_back(uint8_t(p >> 8)), b.push_back(uint8_t(p >> 16));
    }
    for (int pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

}  // namespace sce::demo
