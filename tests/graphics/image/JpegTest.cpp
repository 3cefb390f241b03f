// JPEG decoding: colour and greyscale pictures, alpha 0, progressive files,
// and files that end early or are not JPEG at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ImageTestSupport.h"
#include "graphics/image/Jpg.h"

namespace sce {
namespace {

// Left half red-ish, right half blue-ish, top and bottom differ: orientation shows.
uint32_t Quadrants(int x, int y) {
  const uint32_t left = y < 16 ? 0xE01010 : 0x10E010;
  const uint32_t right = y < 16 ? 0x1010E0 : 0xE0E0E0;
  return x < 24 ? left : right;
}
uint32_t GreyRamp(int x, int) { return static_cast<uint32_t>(x * 5); }

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int c = 0; c < 3; ++c) {
    const int d = static_cast<int>((a >> (8 * c)) & 0xFF) - static_cast<int>((b >> (8 * c)) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

TEST(Jpeg, DecodesColourTopDownIntoBottomUpRowsWithAlphaZero) {
  for (bool progressive : {false, true}) {
    auto image = test::LoadFrom<CJpg>(test::EncodeJpeg(48, 32, false, progressive, Quadrants));
    ASSERT_TRUE(image) << progressive;
    ASSERT_EQ(image->Bounds(), (Rect{0, 0, 48, 32}));
    for (size_t i = 3; i < image->ByteSize(); i += 4) ASSERT_EQ(image->Bits()[i], 0) << i;
    // Sample away from the edges, where the lossy coding blurs.
    for (auto [x, y] : {std::pair{4, 4}, {40, 4}, {4, 28}, {40, 28}})
      EXPECT_TRUE(Near(image->PixelAt(x, y), Quadrants(x, y), 12))
          << progressive << " " << x << "," << y << std::hex << " got " << image->PixelAt(x, y);
  }
}

TEST(Jpeg, GreyscaleBecomesGreyPixels) {
  auto image = test::LoadFrom<CJpg>(test::EncodeJpeg(40, 8, true, false, GreyRamp));
  ASSERT_TRUE(image);
  for (int x = 0; x < 40; ++x) {
    const uint32_t p = image->PixelAt(x, 3);
    EXPECT_EQ(p >> 24, 0u);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), x * 5, 6) << x;
  }
}

TEST(Jpeg, BrokenFilesGiveNoSurface) {
  const auto good = test::EncodeJpeg(48, 32, false, false, Quadrants);
  ASSERT_TRUE(test::LoadFrom<CJpg>(good));
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"not a JPEG", {'G', 'F', 'B', ' ', 0, 0, 0, 0}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 200)},
      {"cut in the scan", std::vector<uint8_t>(good.begin(), good.end() - good.size() / 3)},
  };
  for (const auto& c : cases) {
    CJpg image;
    MemorySource in(c.file.data(), c.file.size());
    EXPECT_EQ(image.Load(in), 0) << c.what;
    EXPECT_TRUE(image.IsEmpty()) << c.what;
    EXPECT_FALSE(image.LastError().empty()) << c.what;
  }
}

TEST(Jpeg, RefusesAPictureFarLargerThanItsFileCouldHold) {
  // A valid header that claims 16384 x 16384 in a file of a few hundred bytes.
  auto file = test::EncodeJpeg(16, 16, true, false, GreyRamp);
  for (size_t i = 0; i + 8 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {  // start of frame: height, width at +5
      file[i + 5] = 0x40;
      file[i + 6] = 0x00;
      file[i + 7] = 0x40;
      file[i + 8] = 0x00;
      break;
    }
  CJpg image;
  MemorySource in(file.data(), file.size());
  EXPECT_EQ(image.Load(in), 0);
  EXPECT_NE(image.LastError().find("too large"), std::string::npos) << image.LastError();
}

}  // namespace
}  // namespace sce
