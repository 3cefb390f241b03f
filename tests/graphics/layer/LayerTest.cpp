#include <gtest/gtest.h>

#include <limits>

#include "graphics/layer/Layer.h"

namespace sce {
namespace {

std::unique_ptr<CBmp> Picture(int w, int h) {
  auto b = std::make_unique<CBmp>();
  EXPECT_TRUE(b->Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, 0xFF000000u | uint32_t(y * 16 + x));
  return b;
}

TEST(LayerTest, SetImagePlacesAndCrops) {
  struct Case {
    int x, y, width, height;
    Rect placement;
    uint32_t pixelAt21;  // (2, 1) of the layer's image
  } cases[] = {
      {10, 20, 0, 0, {10, 20, 14, 23}, 0xFF000012u},  // the picture's own size
      {0, 0, 2, 2, {0, 0, 2, 2}, 0},                  // (2, 1) lies outside a 2 x 2 crop
      {5, 5, 6, 2, {5, 5, 11, 7}, 0xFF000012u},       // wider than the picture: transparent beyond it
  };
  for (const auto& c : cases) {
    CLayer l;
    ASSERT_TRUE(l.SetImage(Picture(4, 3), c.x, c.y, c.width, c.height));
    EXPECT_EQ(l.Placement(), c.placement);
    EXPECT_EQ(l.Source(), (Rect{0, 0, c.placement.Width(), c.placement.Height()}));
    // The kernels rely on this: the image has the placement's size.
    EXPECT_EQ(l.Image()->Width(), c.placement.Width());
    EXPECT_EQ(l.Image()->Height(), c.placement.Height());
    if (c.placement.Width() > 2) EXPECT_EQ(l.Image()->PixelAt(2, 1), c.pixelAt21);
  }
  CLayer empty;
  EXPECT_FALSE(empty.SetImage(nullptr, 0, 0));
}

// Scripts give any int as a position (AddLayer(1, img, 2147483647, ...), a
// move to huge coordinates): placements stop at a far distance instead of
// overflowing, keep their size, and stay off the screen on the side asked for.
TEST(LayerTest, PositionsAtTheEndsOfTheIntRangeStayFarOffTheScreen) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  constexpr int kFar = CLayer::kMaxCoordinate;
  struct Case {
    int x, y;
    Rect placement;
  } cases[] = {
      {kMax, 0, {kFar, 0, kFar + 4, 3}},
      {0, kMax, {0, kFar, 4, kFar + 3}},
      {kMin, kMin, {-kFar, -kFar, -kFar + 4, -kFar + 3}},
      {kMax - 2, kMin + 1, {kFar, -kFar, kFar + 4, -kFar + 3}},
      {-7, 900, {-7, 900, -3, 903}},  // near positions are as given
  };
  for (const auto& c : cases) {
    CLayer l;
    ASSERT_TRUE(l.SetImage(Picture(4, 3), c.x, c.y));
    EXPECT_EQ(l.Placement(), c.placement) << c.x << "," << c.y;
    l.MoveTo(10, 20);
    EXPECT_EQ(l.Placement(), (Rect{10, 20, 14, 23}));
    l.MoveTo(c.x, c.y);
    EXPECT_EQ(l.Placement(), c.placement) << c.x << "," << c.y;
    EXPECT_TRUE(l.Placement().Intersect(kScreenRect).IsEmpty() || c.x == -7);
  }
  // Offsets themselves saturate at the ends of the range.
  EXPECT_EQ((Rect{0, -5, 10, 5}.Offset(kMax, kMin)), (Rect{kMax, kMin, kMax, kMin + 5}));
  EXPECT_EQ((Rect{-10, 0, -1, 1}.Offset(kMin, kMax)), (Rect{kMin, kMax, kMin, kMax}));
}

TEST(LayerTest, VisibilityMarksDirtyOnlyOnChange) {
  CLayer l;
  ASSERT_TRUE(l.SetImage(Picture(4, 3), 10, 10));
  EXPECT_TRUE(l.Dirty().IsEmpty());
  EXPECT_FALSE(l.SetVisible(1));
  EXPECT_TRUE(l.Dirty().IsEmpty());
  EXPECT_TRUE(l.SetVisible(0));
  EXPECT_EQ(l.Dirty(), l.Placement());

  // A hidden clone is hidden and dirty; a visible one is clean.
  auto hidden = l.Clone();
  EXPECT_EQ(hidden->IsVisible(), 0);
  EXPECT_EQ(hidden->Dirty(), l.Placement());
  EXPECT_EQ(hidden->Image()->PixelAt(3, 2), l.Image()->PixelAt(3, 2));
  l.SetVisible(1);
  auto shown = l.Clone();
  EXPECT_TRUE(shown->Dirty().IsEmpty());

  // Assign takes image, rectangles and visibility.
  CLayer other;
  ASSERT_TRUE(other.CreateBlank(2, 2));
  other.Assign(*hidden);
  EXPECT_EQ(other.Placement(), l.Placement());
  EXPECT_EQ(other.IsVisible(), 0);
  EXPECT_EQ(other.Image()->PixelAt(1, 1), 0xFF000011u);
  EXPECT_EQ(other.Dirty(), l.Placement());
}

TEST(LayerTest, CopyRegionSwapAndExchange) {
  CLayer l;
  ASSERT_TRUE(l.SetImage(Picture(4, 3), 7, 7));
  auto part = l.CopyRegion(1, 1, 3, 3);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->Placement(), (Rect{0, 0, 2, 2}));
  EXPECT_EQ(part->Image()->PixelAt(0, 0), 0xFF000011u);
  EXPECT_FALSE(CLayer().CopyRegion(0, 0, 1, 1));

  std::unique_ptr<CBmp> wrong = Picture(3, 3);
  CBmp* wrongRaw = wrong.get();
  EXPECT_FALSE(l.SwapImage(wrong));
  EXPECT_EQ(wrong.get(), wrongRaw);  // refused: the caller keeps it
  std::unique_ptr<CBmp> right = Picture(4, 3);
  CBmp* rightRaw = right.get();
  CBmp* before = l.Image();
  EXPECT_TRUE(l.SwapImage(right));
  EXPECT_EQ(l.Image(), rightRaw);
  EXPECT_EQ(right.get(), before);  // the old image comes back, not deleted

  CLayer same, smaller;
  ASSERT_TRUE(same.CreateBlank(4, 3));
  ASSERT_TRUE(smaller.CreateBlank(2, 2));
  CBmp* sameImage = same.Image();
  l.ExchangeImages(smaller);  // sizes differ: nothing
  EXPECT_EQ(l.Image(), rightRaw);
  l.ExchangeImages(same);
  EXPECT_EQ(l.Image(), sameImage);
  EXPECT_EQ(same.Image(), rightRaw);
}

TEST(LayerTest, BlitOntoCopiesTheTopLeftCorner) {
  CLayer src, dst;
  ASSERT_TRUE(src.SetImage(Picture(4, 3), 0, 0));
  ASSERT_TRUE(dst.CreateBlank(10, 10));
  src.BlitOnto(dst, Rect{5, 6, 7, 8});
  EXPECT_EQ(dst.Image()->PixelAt(5, 6), 0xFF000000u);
  EXPECT_EQ(dst.Image()->PixelAt(6, 7), 0xFF000011u);
  EXPECT_EQ(dst.Image()->PixelAt(7, 7), 0u);  // outside the rectangle's size
}

}  // namespace
}  // namespace sce
