// Glyph coverage drawn into a text surface, and the clock and frame texts.
#include <gtest/gtest.h>

#include "graphics/surface/Bmp.h"
#include "graphics/text/ClockText.h"
#include "graphics/text/GlyphDraw.h"
#include "platform/FreeTypeFonts.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

// Checks how glyph coverage becomes surface alpha, then the text helpers around it. Drawing puts a
// string's glyphs on a surface sized by the font's extent and reports a rectangle per visible
// glyph, while the clock and frame cases are plain tables of input and result. Coverage runs from
// 0 to 64 and is multiplied by 4 with a cap at 255: 63 gives 252, but 64 would give 256.
TEST(GlyphDrawTest, CoverageTable) {
  const int levels[] = {0, 1, 2, 31, 63, 64};
  const int alphas[] = {0, 4, 8, 124, 252, 255};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(CoverageAlpha(levels[i]), alphas[i]);
}

TEST(GlyphDrawTest, GlyphsLandInAlphaOnly) {
  FreeTypeFontService fonts;
  auto font = CreateTextFont(fonts, 16, 0, Utf8ToSjis("ＭＳ ゴシック"));
  ASSERT_TRUE(font);
  std::string text = Utf8ToSjis("A 漢");
  TextExtent e = font->Extent(text);
  CBmp surface;
  ASSERT_TRUE(surface.Create(e.width, e.height));
  FillSurface(surface, 0x00FFFFFF);
  std::vector<Rect> rects;
  int pen = DrawGlyphs(surface, *font, text, 0, 0, &rects, 10, 3);
  EXPECT_EQ(pen, e.width);
  ASSERT_EQ(rects.size(), 2u);  // the space has none
  // Every pixel keeps the colour; alpha is 0 outside the glyph boxes.
  int inside = 0;
  for (int y = 0; y < e.height; ++y) {
    for (int x = 0; x < e.width; ++x) {
      uint32_t p = surface.PixelAt(x, y);
      ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
      // The rectangles come back shifted by the (10, 3) passed to DrawGlyphs, so the shift is
      // undone before surface pixels are tested.
      bool inBox = rects[0].Offset(-10, -3).Contains(x, y) || rects[1].Offset(-10, -3).Contains(x, y);
      if (!inBox) ASSERT_EQ(p >> 24, 0u) << x << "," << y;
      if ((p >> 24) > 128) ++inside;
    }
  }
  EXPECT_GT(inside, 20);
  // The kanji's box starts after the letter and the space.
  EXPECT_GE(rects[1].left - 10, 2 * font->Glyph('A')->cellIncX - 1);
}

TEST(GlyphDrawTest, FaceFallsBackToGothic) {
  FreeTypeFontService fonts;
  auto font = CreateTextFont(fonts, 16, kFontBold | kFontItalic, "NoSuchFace");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->FamilyName(), "IPAGothic");
  EXPECT_EQ(CountCharacters(Utf8ToSjis("aあ b")), 4);
}

TEST(ClockTextTest, Texts) {
  // The third field, 5, is the weekday and shows in no expected text.
  LocalTime t{2026, 12, 5, 18, 7, 8, 9, 0};
  struct Case {
    bool elapsed;
    uint32_t tick, base, offset;
    int previous;
    const char* expected;
  } cases[] = {
      {false, 0, 0, 0, 1, "26年12月18日 07:08:09"},
      {false, 0, 0, 0, 0, "26年12月18日 07 08 09"},
      {true, 5000, 5000, 3723000, 0, "001時間02分03秒"},
      {true, 100, 200, 0, 1, "1193時間02分47秒"},  // the subtraction wraps as unsigned
      {true, 360000000, 0, 0, 0, "100時間00分00秒"},
  };
  for (const auto& c : cases) {
    // Elapsed text is tick minus base plus offset in milliseconds: 100 - 200 wraps to 4294967196,
    // so 4294967 whole seconds.
    EXPECT_EQ(SjisToUtf8(FormatClockText(c.elapsed, c.tick, c.base, c.offset, t, c.previous)), c.expected);
  }
}

TEST(ClockTextTest, FrameText) {
  struct Case {
    const char* text;
    int count, ms;
  } cases[] = {{"8:100", 8, 100}, {"2:500", 2, 500}, {"3", 3, 0}, {"0:50", 1, 50}, {"", 1, 0}, {"x:y", 1, 0}, {"5000000:10", 999, 10}};
  for (const auto& c : cases) {
    // A count that is missing, zero or not a number becomes 1, and a large one stops at 999;
    // unreadable milliseconds become 0.
    FrameText f = ParseFrameText(c.text);
    EXPECT_EQ(f.count, c.count) << c.text;
    EXPECT_EQ(f.milliseconds, c.ms) << c.text;
  }
}

}  // namespace
}  // namespace sce
