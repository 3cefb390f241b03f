// Text layers: rendering, glyph rectangles and the three placing operations.
#include <gtest/gtest.h>

#include "graphics/surface/Bmp.h"
#include "graphics/text/LayerText.h"
#include "platform/FreeTypeFonts.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

// Renders strings into a text layer's own surface and then places that surface on a target layer.
// A font has to be set before rendering; each successful render replaces the surface, the source
// rectangle and the glyph rectangles together, and a failed one leaves no surface. The surface
// holds the text colour in every pixel and the glyph shapes in alpha alone, which is what the
// placing operations combine with the target.
const std::string kGothic = Utf8ToSjis("ＭＳ ゴシック");

struct TextFixture {
  FreeTypeFontService fonts;
  // Declared after fonts because its constructor takes that service, and members are built in
  // order of declaration.
  CLayerText text{fonts};
  TextFixture() { text.SetFont(16, 0, kGothic); }
};

// Checks the surface of a rendered text: its size, the colour everywhere and
// the alpha outside and inside the glyph rectangles.
void CheckSurface(const CLayerText& t, uint32_t rgb, int x, int y) {
  const CBmp* img = t.Image();
  // A failed ASSERT leaves only this helper; the calling test carries on with its next statement.
  ASSERT_TRUE(img);
  TextExtent e = t.Measure(t.Text());
  ASSERT_EQ(img->Width(), e.width);
  ASSERT_EQ(img->Height(), e.height);
  EXPECT_EQ(t.Source(), (Rect{x, y, x + e.width, y + e.height}));
  int maxAlpha = 0;
  for (int py = 0; py < img->Height(); ++py) {
    for (int px = 0; px < img->Width(); ++px) {
      uint32_t p = img->PixelAt(px, py);
      ASSERT_EQ(p & 0xFFFFFF, rgb);
      bool inGlyph = false;
      // Glyph rectangles include the render position while surface pixels start at 0, so the
      // position is added here.
      for (const Rect& r : t.GlyphRects()) inGlyph |= r.Contains(px + x, py + y);
      if (!inGlyph) ASSERT_EQ(p >> 24, 0u) << px << "," << py;
      maxAlpha = std::max<int>(maxAlpha, p >> 24);
    }
  }
  EXPECT_EQ(maxAlpha, 255);
}

TEST(LayerTextTest, RenderGivesTheExtentAndOneRectanglePerVisibleGlyph) {
  TextFixture f;
  struct Case {
    const char* utf8;
    int glyphs;
    uint32_t colorref, rgb;
  } cases[] = {
      {"ABC", 3, 0x00FFFFFF, 0xFFFFFF},
      {"A B", 2, 0x000000FF, 0xFF0000},  // the colorref is 0x00BBGGRR
      {"漢字かな、「ー」。", 9, 0x00FF8000, 0x0080FF},
      {"全角　空白", 4, 0x00FFFFFF, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(f.text.Render(Utf8ToSjis(c.utf8), 0, 0, c.colorref)) << c.utf8;
    // Spaces yield no rectangle, whether half or full width: the last case has five characters but
    // four glyphs.
    EXPECT_EQ(f.text.GlyphCount(), c.glyphs) << c.utf8;
    CheckSurface(f.text, c.rgb, 0, 0);
  }
}

TEST(LayerTextTest, RectanglesAreInTargetCoordinates) {
  TextFixture f;
  std::string s = Utf8ToSjis("文字AB");
  ASSERT_TRUE(f.text.Render(s, 0, 0, 0xFFFFFF));
  std::vector<Rect> atOrigin = f.text.GlyphRects();
  ASSERT_EQ(atOrigin.size(), 4u);
  for (size_t i = 1; i < atOrigin.size(); ++i) EXPECT_GE(atOrigin[i].left, atOrigin[i - 1].left);
  // Rendering again replaces surface and rectangles; every rectangle moves by the position.
  ASSERT_TRUE(f.text.Render(s, 10, 3, 0xFFFFFF));
  ASSERT_EQ(f.text.GlyphRects().size(), atOrigin.size());
  for (size_t i = 0; i < atOrigin.size(); ++i) EXPECT_EQ(f.text.GlyphRects()[i], atOrigin[i].Offset(10, 3));
  CheckSurface(f.text, 0xFFFFFF, 10, 3);
  ASSERT_TRUE(f.text.Render(Utf8ToSjis("X"), 1, 1, 0xFFFFFF));
  EXPECT_EQ(f.text.GlyphCount(), 1);
  EXPECT_EQ(f.text.Image()->Width(), f.text.Measure("X").width);
}

TEST(LayerTextTest, NothingToRender) {
  FreeTypeFontService fonts;
  CLayerText noFont(fonts);
  EXPECT_FALSE(noFont.Render("A", 0, 0, 0xFFFFFF));
  EXPECT_EQ(noFont.Image(), nullptr);
  EXPECT_EQ(noFont.Measure("A").width, 0);

  TextFixture f;
  ASSERT_TRUE(f.text.Render("A", 0, 0, 0xFFFFFF));
  // The failed render must also drop the surface left by the successful one just before.
  EXPECT_FALSE(f.text.Render("", 0, 0, 0xFFFFFF));
  EXPECT_EQ(f.text.Image(), nullptr);
  EXPECT_EQ(f.text.GlyphCount(), 0);
  // Only characters without width: no surface either.
  EXPECT_FALSE(f.text.Render("\n", 0, 0, 0xFFFFFF));
  EXPECT_EQ(f.text.Image(), nullptr);
}

TEST(LayerTextTest, VerticalFaceTurnsTheGlyphs) {
  FreeTypeFontService fonts;
  CLayerText flat(fonts), turned(fonts);
  flat.SetFont(24, 0, kGothic);
  turned.SetFont(24, 0, "@" + kGothic);
  std::string one = Utf8ToSjis("一");
  ASSERT_TRUE(flat.Render(one, 0, 0, 0xFFFFFF));
  ASSERT_TRUE(turned.Render(one, 0, 0, 0xFFFFFF));
  Rect a = flat.GlyphRects()[0], b = turned.GlyphRects()[0];
  // The character is a single horizontal stroke, so a quarter turn shows as swapped proportions,
  // while its square cell keeps the surface width equal.
  EXPECT_GT(a.Width(), 3 * a.Height());
  EXPECT_GT(b.Height(), 3 * b.Width());
  EXPECT_EQ(flat.Image()->Width(), turned.Image()->Width());
}

// The three ways of placing a text into a target, checked pixel by pixel
// against the kernel formulas on a target that has its own colour and alpha.
TEST(LayerTextTest, PlacingOntoATarget) {
  TextFixture f;
  // A position away from the origin makes a mix-up of surface and target coordinates visible.
  ASSERT_TRUE(f.text.Render(Utf8ToSjis("あA"), 7, 5, 0x00FFFFFF));
  const Rect src = f.text.Source();
  const uint32_t background = 0x80204060;
  for (int op = 0; op < 3; ++op) {
    CLayer target;
    ASSERT_TRUE(target.CreateBlank(60, 30));
    CBmp& t = *target.Image();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) t.SetPixel(x, y, background);
    bool drawn = op == 0 ? f.text.BlendOnto(target) : op == 1 ? f.text.CopyOnto(target) : f.text.OverOnto(target);
    ASSERT_TRUE(drawn);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 60; ++x) {
        uint32_t d = t.PixelAt(x, y);
        if (!src.Contains(x, y)) {
          ASSERT_EQ(d, background) << op;
          continue;
        }
        uint32_t s = f.text.Image()->PixelAt(x - src.left, y - src.top);
        int as = s >> 24;
        auto ch = [](uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xFF); };
        for (int i = 0; i < 4; ++i) {
          int sc = ch(s, i), dc = ch(background, i), want;
          if (op == 0) {
            // The shift divides by 256, not 255, so full alpha falls just short of the source:
            // from 32 towards 255 it adds 223 * 255 >> 8 = 222 and gives 254. A negative
            // difference rounds down.
            want = dc + ((sc - dc) * as >> 8);
          } else if (op == 1) {
            // Copying takes alpha too, so even the empty parts of the text replace the background.
            want = sc;
          } else if (as == 0) {
            // Needs its own case: with as = 0 the formula below would turn the background's alpha
            // 128 into 32640 >> 8 = 127.
            want = dc;
          } else {
            int ad = background >> 24;
            int X = 65025 - (255 - as) * (255 - ad);
            // X is the combined alpha scaled by 255, and the colours are weighted by their share
            // of it. With both alphas 128, X is 65025 - 127 * 127 = 48896, so alpha becomes 191,
            // and source 255 over 32 gives 8843392 / 48896 = 180.
            want = i == 3 ? X >> 8 : (sc * as * 255 + dc * ad * (255 - as)) / X;
          }
          ASSERT_EQ(ch(d, i), want) << "op " << op << " at " << x << "," << y << " channel " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sce
