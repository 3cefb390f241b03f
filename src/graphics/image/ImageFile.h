#pragma once
// Picking the picture class by file name and loading a picture.
#include <memory>
#include <string_view>

#include "graphics/surface/Bmp.h"

namespace sce {

class FileSystem;
class Platform;

enum class ImageFormat { None, Bmp, Gef, Gfb, Jpg };

// By extension, tested in the order ".bmp", ".gef", ".gfb", ".jpg"; the test
// is case-sensitive, so "A.GFB" has no format.
ImageFormat ImageFormatOf(std::string_view path);
// An empty surface of the class that reads and writes format (null for None).
std::unique_ptr<CBmp> MakeImage(ImageFormat format);

// Loads the picture at path (loose file or pack member). Null for an unknown
// extension (nothing is opened), a missing file or a picture that does not
// load; the caller reports it and names the file.
std::unique_ptr<CBmp> LoadImageFile(FileSystem& fs, std::string_view path);
// The same; a pack that holds no members is reported in a message box.
std::unique_ptr<CBmp> LoadImageFile(Platform& platform, std::string_view path);

}  // namespace sce
