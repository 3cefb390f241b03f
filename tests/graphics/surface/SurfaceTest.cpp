// Surfaces and the drawing services over them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "graphics/surface/BitmapHeader.h"
#include "graphics/surface/Bmp.h"

namespace sce {
namespace {

// Fills all four bytes of each pixel, alpha included. The same seed gives the same picture, so a
// failure repeats.
void Noise(CBmp& s, uint32_t seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < s.ByteSize(); ++i) s.Bits()[i] = static_cast<uint8_t>(rng());
}

TEST(Surface, CreateMakesATransparentBlackBlockAndRefusesBadSizes) {
  CBmp s;
  EXPECT_TRUE(s.IsEmpty());
  ASSERT_TRUE(s.Create(7, 3));
  EXPECT_EQ(s.Bounds(), (Rect{0, 0, 7, 3}));
  for (size_t i = 0; i < s.ByteSize(); ++i) ASSERT_EQ(s.Bits()[i], 0);
  // Rows are bottom-up: the top line is the last row in memory.
  s.SetPixel(0, 0, 0x11223344);
  // The top line of three is memory row 2, which starts at 2 * 7 * 4 = 56, and its first byte is
  // blue, the lowest byte of the value.
  EXPECT_EQ(s.Bits()[2 * 7 * 4], 0x44);
  EXPECT_EQ(s.PixelAt(0, 0), 0x11223344u);
  // Each pair has one side out of range: zero, negative or one past the limit. The first refusal
  // meets a surface that still holds 7 x 3 pixels, so it shows that a failed Create also drops the
  // old picture.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {kMaxSurfaceSide + 1, 1}, {1, kMaxSurfaceSide + 1}}) {
    EXPECT_FALSE(s.Create(w, h)) << w << "x" << h;
    EXPECT_TRUE(s.IsEmpty());
  }
}

TEST(Surface, CopiesKeepEveryByte) {
  CBmp s;
  ASSERT_TRUE(s.Create(9, 5));
  Noise(s, 1);
  auto clone = s.Clone();
  ASSERT_TRUE(clone);
  EXPECT_EQ(std::memcmp(clone->Bits(), s.Bits(), s.ByteSize()), 0);

  CBmp other, wrong;
  ASSERT_TRUE(other.Create(9, 5));
  // 5 x 9 has as many bytes as 9 x 5, so the refusal has to come from comparing the sides and not
  // the byte count.
  ASSERT_TRUE(wrong.Create(5, 9));
  EXPECT_TRUE(s.CopyPixelsTo(other));
  EXPECT_EQ(std::memcmp(other.Bits(), s.Bits(), s.ByteSize()), 0);
  EXPECT_FALSE(s.CopyPixelsTo(wrong));

  // A region hanging over the right and bottom edges: the outside is transparent black.
  auto region = s.CopyRegion(6, 2, 11, 6);
  ASSERT_TRUE(region);
  EXPECT_EQ(region->Bounds(), (Rect{0, 0, 5, 4}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(region->PixelAt(x, y), (6 + x < 9 && 2 + y < 5) ? s.PixelAt(6 + x, 2 + y) : 0u) << x << "," << y;
  // Left equals right, so the region is empty and no surface is returned.
  EXPECT_FALSE(s.CopyRegion(3, 3, 3, 4));
}

TEST(Surface, WriteBmpWritesTheFileImageAndReadsBack) {
  CBmp s;
  ASSERT_TRUE(s.Create(3, 2));
  Noise(s, 2);
  std::vector<uint8_t> file = {0xAA};  // appended after what is already there
  // The count covers what this call appended, 54 + 24 = 78, and not the byte that was there
  // before. Rows of 32-bit pixels are already multiples of four bytes, so there is no padding.
  ASSERT_EQ(s.WriteBmp(file), 54 + 3 * 4 * 2);
  ASSERT_EQ(file.size(), 1u + 54 + 24);
  const uint8_t* p = file.data() + 1;
  EXPECT_EQ(p[0], 'B');
  EXPECT_EQ(p[1], 'M');
  EXPECT_EQ(ReadLe32(p + 2), 78u);
  // The pixels follow a file header of 14 bytes and an information header of 40, which is also why
  // the latter is parsed at p + 14.
  EXPECT_EQ(ReadLe32(p + 10), 54u);
  const auto info = BitmapInfoHeader::Parse(p + 14);
  EXPECT_EQ(info.size, 40u);
  EXPECT_EQ(info.width, 3);
  // A positive height means bottom-up rows, the order the surface has in memory, so the pixel
  // bytes can be compared in one piece.
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.planes, 1);
  EXPECT_EQ(info.bitCount, 32);
  EXPECT_EQ(info.compression, 0u);
  EXPECT_EQ(std::memcmp(p + 54, s.Bits(), 24), 0);

  // The source starts at p, past the extra byte. Both p and the source point into file, so file
  // must not grow from here on.
  MemorySource in(p, file.size() - 1);
  CBmp back;
  ASSERT_EQ(back.Load(in), 1);
  EXPECT_EQ(std::memcmp(back.Bits(), s.Bits(), s.ByteSize()), 0);
}

TEST(Surface, FillsWriteTheColourWithAlphaZeroInsideTheRectangle) {
  CBmp s;
  ASSERT_TRUE(s.Create(6, 4));
  FillSurface(s, 0x00FFFFFF);
  EXPECT_EQ(s.PixelAt(5, 3), 0x00FFFFFFu);
  // Each alpha is now EE, so the zero that the fill writes there can be told from an alpha it left
  // alone.
  for (size_t i = 0; i < s.ByteSize(); ++i) s.Bits()[i] = 0xEE;
  FillSurfaceRect(s, {4, -2, 10, 2}, 0x00332211);  // COLORREF 0x00BBGGRR: red 0x11, blue 0x33
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(s.PixelAt(x, y), (x >= 4 && y < 2) ? 0x00112233u : 0xEEEEEEEEu);
}

TEST(Surface, BlitSurfaceCopiesTheTopLeftPartClipped) {
  CBmp src, dst;
  ASSERT_TRUE(src.Create(5, 4));
  ASSERT_TRUE(dst.Create(6, 6));
  Noise(src, 3);
  BlitSurface(dst, src, 3, -1, 4, 3);  // 4 x 3 of the source at (3, -1)
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 3 && x < 7 && y >= -1 && y < 2;
      EXPECT_EQ(dst.PixelAt(x, y), inside ? src.PixelAt(x - 3, y + 1) : 0u) << x << "," << y;
    }
}

TEST(Surface, HalftoneAveragesAreasAndNearestKeepsAllFourBytes) {
  CBmp src;
  ASSERT_TRUE(src.Create(4, 4));
  // 2 x 2 blocks of known values; halving must give each block's mean.
  const uint32_t blocks[2][2] = {{0x10203040, 0xFF000000}, {0x00FF00FF, 0x80808080}};
  const uint32_t other[2][2] = {{0x30405060, 0xFF000002}, {0x00FF00FD, 0x80808080}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // The two tables alternate like a chessboard, so each 2 x 2 block holds two pixels of either
      // value. The means are exact: 10 and 30 give 20, 00 and 02 give 01, FF and FD give FE.
      const uint32_t(&pick)[2][2] = (x + y) % 2 ? other : blocks;
      src.SetPixel(x, y, pick[y / 2][x / 2]);
    }
  auto half = StretchSurface(src, 2, 2);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->PixelAt(0, 0), 0x20304050u);
  EXPECT_EQ(half->PixelAt(1, 0), 0xFF000001u);
  EXPECT_EQ(half->PixelAt(0, 1), 0x00FF00FEu);
  EXPECT_EQ(half->PixelAt(1, 1), 0x80808080u);

  CBmp big;
  ASSERT_TRUE(big.Create(8, 8));
  // Doubling without smoothing must repeat each source pixel as a 2 x 2 block, alpha included.
  StretchRect(big, big.Bounds(), src, src.Bounds(), StretchMode::ColorOnColor);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(big.PixelAt(x, y), src.PixelAt(x / 2, y / 2));
  EXPECT_FALSE(StretchSurface(src, 0, 5));
}

// Whatever the scale and the clipping, a flat picture stays flat (all four
// bytes) and nothing outside the clipped destination rectangle is written.
TEST(Surface, StretchWritesExactlyTheClippedRectangle) {
  struct Case {
    int sw, sh;
    Rect to;
    int dw, dh;
  } cases[] = {
      {800, 600, {-200, -150, 1000, 750}, 800, 600},  // zoom in, clipped on every side
      {7, 5, {0, 0, 13, 9}, 13, 9},                   // enlarge to odd sizes
      {13, 9, {2, 1, 7, 4}, 11, 7},                   // shrink into an odd inner rectangle
      {640, 480, {5, 3, 165, 123}, 200, 150},         // thumbnail
      {1, 1, {0, 0, 9, 3}, 9, 3},                     // one pixel spread out
      {300, 2, {-3, 0, 1, 1}, 5, 5},                  // mostly outside on the left
  };
  for (const auto& c : cases)
    for (StretchMode mode : {StretchMode::Halftone, StretchMode::ColorOnColor}) {
      CBmp src, dst;
      ASSERT_TRUE(src.Create(c.sw, c.sh));
      ASSERT_TRUE(dst.Create(c.dw, c.dh));
      // The four bytes all differ, so a swapped or lost channel would show although the picture is
      // flat.
      for (int y = 0; y < c.sh; ++y)
        for (int x = 0; x < c.sw; ++x) src.SetPixel(x, y, 0x80C04020);
      // The background differs from the source in each byte, so a pixel missed inside the
      // rectangle shows as well as one written outside it.
      for (int y = 0; y < c.dh; ++y)
        for (int x = 0; x < c.dw; ++x) dst.SetPixel(x, y, 0x11111111);
      StretchRect(dst, c.to, src, src.Bounds(), mode);
      const Rect inside = c.to.Intersect(dst.Bounds());
      for (int y = 0; y < c.dh; ++y)
        for (int x = 0; x < c.dw; ++x)
          ASSERT_EQ(dst.PixelAt(x, y), inside.Contains(x, y) ? 0x80C04020u : 0x11111111u)
              << (mode == StretchMode::Halftone ? "halftone " : "nearest ") << c.sw << "x" << c.sh << " at " << x
              << "," << y;
    }
}

// Runs of equal pixels along one row and one column.
int RowRuns(const CBmp& s, int y) {
  // The first pixel opens a run and each change opens another. Neighbouring blocks of the same
  // colour would count as one, so the pictures need noise for the count to equal the number of
  // blocks.
  int runs = 1;
  for (int x = 1; x < s.Width(); ++x) runs += s.PixelAt(x, y) != s.PixelAt(x - 1, y);
  return runs;
}
int ColumnRuns(const CBmp& s, int x) {
  int runs = 1;
  for (int y = 1; y < s.Height(); ++y) runs += s.PixelAt(x, y) != s.PixelAt(x, y - 1);
  return runs;
}

TEST(Surface, MosaicMakesBlocksThroughAnIntegerDividedIntermediate) {
  CBmp src;
  ASSERT_TRUE(src.Create(800, 600));
  Noise(src, 4);
  struct Case {
    int n;
    bool average;
    int columns, rows;  // blocks across and down: w / n, h / n
  } cases[] = {{4, true, 200, 150}, {4, false, 200, 150}, {7, true, 114, 85}, {7, false, 114, 85}};
  for (const auto& c : cases) {
    CBmp dst;
    ASSERT_TRUE(dst.Create(800, 600));
    // Pixels the stretch failed to write would keep this one value and merge into a single run,
    // which would lower the counts.
    for (size_t i = 0; i < dst.ByteSize(); ++i) dst.Bits()[i] = 0x5A;
    MosaicStretch(dst, src, c.n, c.average);
    // With n = 7 the division drops the remainder: 800 / 7 gives 114 blocks and 600 / 7 gives 85.
    // They must still reach the far edges, which is why the last row and column are counted too.
    EXPECT_EQ(RowRuns(dst, 0), c.columns) << c.n;
    EXPECT_EQ(RowRuns(dst, 599), c.columns) << c.n;
    EXPECT_EQ(ColumnRuns(dst, 0), c.rows) << c.n;
    EXPECT_EQ(ColumnRuns(dst, 799), c.rows) << c.n;
    // 4 divides both sides exactly, so the first block covers source pixels 0 to 3 each way. With
    // 7 the blocks are slightly wider than 7 pixels and do not line up like this.
    if (c.n == 4 && !c.average) {
      // Picking: every block holds one pixel of its own block of the source.
      const uint32_t v = dst.PixelAt(0, 0);
      bool found = false;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) found |= src.PixelAt(x, y) == v;
      EXPECT_TRUE(found);
    }
  }
}

TEST(Surface, BlurSmoothsButKeepsFlatAreas) {
  CBmp src, dst;
  ASSERT_TRUE(src.Create(64, 48));
  ASSERT_TRUE(dst.Create(64, 48));
  FillSurface(src, 0x00404040);
  BlurStretch(dst, src, 4);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(dst.PixelAt(x, y) & 0xFFFFFF, 0x404040u);
  // A hard vertical edge becomes a ramp several pixels wide.
  FillSurfaceRect(src, {32, 0, 64, 48}, 0x00FFFFFF);
  BlurStretch(dst, src, 4);
  int between = 0;
  for (int x = 0; x < 64; ++x) {
    const uint32_t b = dst.PixelAt(x, 20) & 0xFF;
    // Counts the values strictly between the two flat colours; the blue byte is enough because the
    // picture is grey. Together with the check that values never fall to the right, this makes the
    // edge a ramp without overshoot.
    between += b > 0x40 && b < 0xFF;
    if (x > 0) {
      EXPECT_GE(b, dst.PixelAt(x - 1, 20) & 0xFF);
    }
  }
  EXPECT_GE(between, 3);
}

TEST(Surface, RasterShiftRowsShiftsEachRowAndClearsWhatComesIn) {
  const int w = 8, h = 4;
  std::vector<uint8_t> src(w * h * 4), dst(w * h * 4, 0xCC);
  // Pixels are numbered from 1 to 32, so none is zero and a cleared pixel cannot be taken for a
  // copied one.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i / 4 + 1);
  // Rows are counted in memory order here, not from the top of a picture, and the first byte
  // stands for the pixel because all four are equal.
  auto px = [&](const std::vector<uint8_t>& b, int row, int x) { return b[(row * w + x) * 4]; };

  RasterShiftRows(dst.data(), src.data(), w, h, 5, 0, 0.3, 0.2);  // amplitude 0
  EXPECT_EQ(dst, src);

  // q t = pi/2 and f = pi/2: row i shifts by 3 sin((i + 1) pi / 2) = 3, 0, -3, 0.
  const double half = std::acos(0.0);
  // The sines for rows 1 and 3 are not exactly zero: acos(0) is rounded, so row 3 comes out
  // slightly negative. It must still give a shift of 0, where rounding down would give -1.
  RasterShiftRows(dst.data(), src.data(), w, h, 1, 3, half, half);
  const int shift[h] = {3, 0, -3, 0};
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      // A positive shift reads from further right, so row 0 moves three pixels to the left and its
      // last three pixels have no source and become 0.
      const int j = x + shift[row];
      EXPECT_EQ(px(dst, row, x), (j >= 0 && j < w) ? px(src, row, j) : 0) << row << "," << x;
    }
}

TEST(Surface, RasterShiftRowsUsesItsDefaultsWhenRateAndFrequencyAreZero) {
  const int w = 300, h = 50;
  std::vector<uint8_t> src(w * h * 4), a(src.size()), b(src.size());
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 3);
  // Taken literally, a rate and frequency of zero would make each sine 0 and copy the picture. The
  // comparison with src at the end shows that the rows really moved: with the explicit values row
  // 0 shifts by 100 sin(400 * 0.00349066), about 98 pixels.
  RasterShiftRows(a.data(), src.data(), w, h, 400, 100, 0.0, 0.0);
  RasterShiftRows(b.data(), src.data(), w, h, 400, 100, 0.00349066, 0.06981317);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, src);
}

}  // namespace
}  // namespace sce
