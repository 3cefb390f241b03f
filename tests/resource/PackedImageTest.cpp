// A picture read from a pack member loads exactly like the same loose file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "graphics/image/Gfb.h"
#include "graphics/image/ImageFile.h"
#include "platform/FileSystem.h"
#include "resource/PackArchive.h"

namespace sce {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives each pixel its own colour, so swapped or shifted rows and columns show up. At 61 by 37
// both products reach at most 180. A width above 86 or a height above 52 would carry into the
// neighbouring byte.
void Paint(CBmp& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.SetPixel(x, y, 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | uint32_t((x ^ y) & 0xFF));
}

TEST(PackedImages, LoadLikeLooseFiles) {
  CGfb gfb;
  ASSERT_TRUE(gfb.Create(61, 37));
  Paint(gfb);
  Bytes gfbFile, bmpFile;
  ASSERT_TRUE(gfb.Encode(gfbFile));
  ASSERT_GT(gfb.WriteBmp(bmpFile), 0);

  test::TempDir dir;
  dir.Write("gfb/bg/pic.gfb", gfbFile);
  dir.Write("gfb/bg/pic.bmp", bmpFile);
  CPackWriter writer;
  ASSERT_TRUE(writer.Add("other.bmp", bmpFile));  // the wanted members are not first
  // Stored in capitals but requested in lower case below, so the image loader's path to a member
  // must ignore case too.
  ASSERT_TRUE(writer.Add("PIC.GFB", gfbFile));
  ASSERT_TRUE(writer.Add("pic.bmp", bmpFile));
  // gfb/ev is a file while gfb/bg is a directory; this alone decides which way the same picture
  // name is read.
  dir.Write("gfb/ev", writer.Build());

  FileSystem fs;
  for (const char* name : {"pic.gfb", "pic.bmp"}) {
    auto loose = LoadImageFile(fs, dir / (std::string("gfb/bg/") + name));
    auto packed = LoadImageFile(fs, dir / (std::string("gfb/ev/") + name));
    ASSERT_TRUE(loose) << name;
    ASSERT_TRUE(packed) << name;
    ASSERT_EQ(packed->Width(), 61);
    ASSERT_EQ(packed->Height(), 37);
    EXPECT_EQ(std::memcmp(packed->Bits(), loose->Bits(), loose->ByteSize()), 0) << name;
    // Comparing with the painted source catches an error that both ways of loading share.
    EXPECT_EQ(std::memcmp(packed->Bits(), gfb.Bits(), gfb.ByteSize()), 0) << name;
  }
  EXPECT_FALSE(LoadImageFile(fs, dir / "gfb/ev/missing.gfb"));
}

}  // namespace
}  // namespace sce
