#pragma once
// JPEG pictures (baseline and progressive), decoded with libjpeg into the
// 32-bit layout: blue, green, red and an alpha byte of 0. Greyscale pictures
// become grey pixels. Saving writes BMP, as CBmp does.
#include <string>

#include "graphics/surface/Bmp.h"

namespace sce {

class CJpg : public CBmp {
 public:
  // Pictures up to this many pixels decode whatever their file size; larger
  // ones need at least one byte of file per kMaxPixelsPerByte pixels, so that
  // a tiny corrupt file cannot make the decoder fill gigabytes.
  static constexpr uint64_t kFreePixels = uint64_t{1} << 22;
  static constexpr uint64_t kMaxPixelsPerByte = 1024;

  using CBmp::Load;
  int Load(ByteSource& in) override;

  // The library's message for the last failed load ("" after a success).
  const std::string& LastError() const { return lastError_; }

 private:
  std::string lastError_;
};

}  // namespace sce
