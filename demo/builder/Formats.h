#pragma once
// Pictures in the other file formats the engine reads: baseline JPEG
// (libjpeg) and 24-bit BMP, both opaque.
#include "GameOutput.h"
#include "graphics/surface/Bmp.h"

namespace sce::demo {

Bytes EncodeJpeg(const CBmp& img, int quality = 92);
Bytes EncodeBmp(const CBmp& img);

}  // namespace sce::demo
