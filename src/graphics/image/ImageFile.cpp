/*
 * Chooses a picture class by file extension and loads a picture through it. ImageFormatOf turns
 * the path into a format, MakeImage turns the format into an empty object, and the two
 * LoadImageFile overloads run both steps through one template.
 */
#include "graphics/image/ImageFile.h"

#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"
#include "graphics/image/Jpg.h"
#include "resource/PathUtil.h"

namespace sce {

ImageFormat ImageFormatOf(std::string_view path) {
  if (HasExtension(path, ".bmp")) return ImageFormat::Bmp;
  if (HasExtension(path, ".gef")) return ImageFormat::Gef;
  if (HasExtension(path, ".gfb")) return ImageFormat::Gfb;
  if (HasExtension(path, ".jpg")) return ImageFormat::Jpg;
  return ImageFormat::None;
}

// A new format needs a case here as well as a test in ImageFormatOf; without the case it yields
// null and does not load.
std::unique_ptr<CBmp> MakeImage(ImageFormat format) {
  switch (format) {
    case ImageFormat::Bmp:
      return std::make_unique<CBmp>();
    case ImageFormat::Gef:
      return std::make_unique<CGef>();
    case ImageFormat::Gfb:
      return std::make_unique<CGfb>();
    case ImageFormat::Jpg:
      return std::make_unique<CJpg>();
    case ImageFormat::None:
      break;
  }
  return nullptr;
}

namespace {

// Opener is FileSystem or Platform here; it is only passed on to LoadPath.
template <class Opener>
std::unique_ptr<CBmp> Load(Opener& opener, std::string_view path) {
  auto image = MakeImage(ImageFormatOf(path));
  if (!image) return nullptr;
  // Success is a surface afterwards, whatever the loader returned.
  image->LoadPath(opener, path);
  if (image->IsEmpty()) return nullptr;
  return image;
}

}  // namespace

std::unique_ptr<CBmp> LoadImageFile(FileSystem& fs, std::string_view path) { return Load(fs, path); }
std::unique_ptr<CBmp> LoadImageFile(Platform& platform, std::string_view path) { return Load(platform, path); }

}  // namespace sce
