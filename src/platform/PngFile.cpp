/*
 * Converts between 32-bit pixels and the packed three-byte pixels of libpng's simplified API,
 * which does the file work both ways.
 */
#include "platform/PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace sce {

bool WritePngRgb(const std::string& path, const uint32_t* pixels, int width, int height) {
  png_image image;
  // The simplified API needs the struct zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    rgb[i * 3] = uint8_t(pixels[i] >> 16);
    rgb[i * 3 + 1] = uint8_t(pixels[i] >> 8);
    rgb[i * 3 + 2] = uint8_t(pixels[i]);
  }
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
}

bool ReadPngRgb(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read and before PNG_IMAGE_SIZE, which depends on it; libpng then
  // converts whatever the file holds to RGB.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // The caller's outputs are touched only from here on, so a failed read leaves them as they were.
  width = image.width;
  height = image.height;
  pixels.resize(size_t(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  return true;
}

}  // namespace sce
