// The layout of printed text: escapes, line heights, the ruby, and the
// bounds on malformed text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/layer/Layer.h"
#include "graphics/surface/Bmp.h"
#include "message/Markup.h"
#include "message/PrintLayout.h"
#include "platform/FreeTypeFonts.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

TEST(MarkupTest, PercentSizeUsesTheSinglePrecisionHundredth) {
  struct Case {
    int percent, base, size;
  } cases[] = {{100, 24, 23}, {150, 24, 35}, {200, 24, 47}, {50, 24, 11}, {0, 24, 0}, {100, 20, 19}};
  for (const Case& c : cases) EXPECT_EQ(markup::PercentSize(c.percent, c.base), c.size) << c.percent << " " << c.base;
}

TEST(MarkupTest, LineHeightLooksAtTheRestOfTheLineOnly) {
  struct Case {
    const char* rest;
    int height;
  } cases[] = {
      {"plain", 24},         {"ab/%150cd", 35}, {"ab/%050cd", 24},  // a smaller size does not lower the line
      {"ab/ncd/%200", 24},                                          // the size comes after the line break
      {"/rA:a/r", 36},                                              // a ruby on the line: base + 12
      {"/%200x/rA:a/r", 47},                                        // the larger of the two
      {"a/n/rA:a/r", 24},    {"/%1", 24},                           // digits cut off by the end
  };
  for (const Case& c : cases) EXPECT_EQ(markup::LineHeight(c.rest, 24), c.height) << c.rest;
}

TEST(MarkupTest, Fields) {
  EXPECT_EQ(markup::DecimalField("040"), 40);
  EXPECT_EQ(markup::DecimalField("1x9"), 1);
  EXPECT_EQ(markup::ColourField("FF8000"), 0x0080FFu);  // platform order 0x00BBGGRR
  EXPECT_EQ(markup::ColourField("ff8000"), 0x0080FFu);
  EXPECT_EQ(markup::ColourField("FF80G0"), 0u);
  // A slash is never the trail byte of a double-byte character, but an
  // escape letter can be: "ソ" is 0x83 0x5C, "ル" 0x83 0x8B; 0x83 0x72 holds an "r".
  const std::string text = "\x83\x72/r";
  EXPECT_EQ(markup::FindEscape(text, 'r'), 2u);
}

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() {
    params.x = 40;
    params.y = 470;
    params.fontSize = 24;
    params.lineSpacing = 4;
    params.face = Utf8ToSjis("ＭＳ ゴシック");
    params.colour = 0xFFFFFF;
    target.CreateBlank(800, 150);
    target.MoveTo(0, 450);
  }
  PrintLayout Lay(const std::string& utf8, int startX = -1, int startY = -1) {
    FillSurface(*target.Image(), 0);
    return LayOutText(fonts, Utf8ToSjis(utf8), params, startX < 0 ? params.x : startX, startY < 0 ? params.y : startY,
                      &target, 0, 450);
  }
  // The colour under the most opaque pixel of a rectangle (0x00RRGGBB).
  uint32_t InkColour(const Rect& r) {
    uint32_t best = 0, alpha = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t p = target.Image()->PixelAt(x, y);
        if ((p >> 24) > alpha) alpha = p >> 24, best = p & 0xFFFFFF;
      }
    return best;
  }

  // Ink summed over a rectangle (the alpha of every pixel).
  int Ink(const Rect& r) {
    int sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) sum += int(target.Image()->PixelAt(x, y) >> 24);
    return sum;
  }
  // Each channel within 2 of the colour: blending into transparent black
  // leaves the strongest pixel a step short.
  static bool Near(uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16})
      if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 2) return false;
    return true;
  }

  FreeTypeFontService fonts;
  PrintParams params;
  CLayer target;
};

TEST_F(LayoutTest, OneRectanglePerGlyphInReadingOrderWithoutWrapping) {
  PrintLayout a = Lay("日本語 text/nNext");
  ASSERT_EQ(a.rects.size(), 3u + 4u + 4u);  // the space has no glyph
  // Picture coordinates: the window's picture starts at screen y 450.
  EXPECT_GE(a.rects[0].left, 40);
  EXPECT_GE(a.rects[0].top, 20);
  EXPECT_LT(a.rects[0].bottom, 20 + 24 + 1);
  for (size_t i = 1; i < 7; ++i) EXPECT_GT(a.rects[i].left, a.rects[i - 1].left) << i;
  // After "/n" the pen is back at the left, one line (24 + 4) lower.
  EXPECT_LT(a.rects[7].left, a.rects[1].left);
  EXPECT_EQ(a.penY, 470 + 28);
  EXPECT_FALSE(a.join);
  EXPECT_TRUE(a.notes.empty());
}

// The player's larger text wraps at the edge it is given, in whole
// characters, after a space where the line has one.
TEST_F(LayoutTest, WrappingKeepsEveryGlyphInsideTheEdge) {
  params.wrapRight = 400;
  struct Case {
    const char* text;
    size_t glyphs;
    int lines;
  } cases[] = {
      {"日本語の文章がとても長く続いて右の端を越えてしまう場合です", 29, 2},
      {"one two three four five six seven eight nine", 36, 2},
      {"短い", 2, 1},
      {"一行目/n二行目がとても長く続いて右の端を越えてしまう場合です", 3 + 26, 3},
  };
  for (const Case& c : cases) {
    PrintLayout a = Lay(c.text);
    ASSERT_EQ(a.rects.size(), c.glyphs) << c.text;
    int lines = 1;  // a glyph left of the one before starts a line
    for (size_t i = 0; i < a.rects.size(); ++i) {
      EXPECT_LE(a.rects[i].right, 400) << c.text;
      EXPECT_GE(a.rects[i].left, 40) << c.text;
      if (i > 0 && a.rects[i].left < a.rects[i - 1].left) ++lines;
    }
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(a.penY, 470 + 28 * (c.lines - 1)) << c.text;
  }
  // A word is not cut: the second line starts with a whole one.
  PrintLayout words = Lay("one two three four five six seven eight nine");
  size_t firstOfLine2 = 0;
  while (firstOfLine2 < words.rects.size() && words.rects[firstOfLine2].top < words.rects[0].bottom) ++firstOfLine2;
  ASSERT_LT(firstOfLine2, words.rects.size());
  EXPECT_LT(words.rects[firstOfLine2].left, 40 + 24);
  // Without an edge the game's rule holds: one line, past the edge.
  params.wrapRight = 0;
  PrintLayout plain = Lay(cases[0].text);
  EXPECT_GT(plain.rects.back().right, 400);
  EXPECT_EQ(plain.penY, 470);
}

TEST_F(LayoutTest, FitTextScaleGrowsTheTextAsFarAsTheAreaAllows) {
  const Rect area{0, 450, 800, 600};
  const PrintParams base = params;
  const std::string two = Utf8ToSjis("一行目の文章です/n二行目の文章です");
  PrintParams big = FitTextScale(fonts, two, params, 1.5, params.x, params.y, area, 800);
  EXPECT_EQ(big.fontSize, 36);
  EXPECT_EQ(big.lineSpacing, 6);
  EXPECT_EQ(big.wrapRight, 760);  // the left inset of 40 kept on the right
  // Four lines of 36 do not fit 150 pixels (four of 24 do): the size steps
  // down until they fit.
  const std::string four = Utf8ToSjis("一/n二/n三/n四");
  PrintParams fitted = FitTextScale(fonts, four, params, 1.5, params.x, params.y, area, 800);
  EXPECT_LT(fitted.fontSize, 36);
  EXPECT_GT(fitted.fontSize, 24);
  params = fitted;
  for (const Rect& r : Lay("一/n二/n三/n四").rects) EXPECT_LE(r.bottom, 150);
  // Five do not fit even at the game's size: that size stays.
  EXPECT_EQ(FitTextScale(fonts, Utf8ToSjis("一/n二/n三/n四/n五"), base, 1.5, base.x, base.y, area, 800).fontSize, 24);
  // At the game's own size nothing changes.
  PrintParams same = FitTextScale(fonts, two, base, 1.0, base.x, base.y, area, 800);
  EXPECT_EQ(FitTextScale(fonts, two, base, 1.5, base.x, base.y, area, 700).wrapRight, 700);
  EXPECT_EQ(same.fontSize, 24);
  EXPECT_EQ(same.wrapRight, 0);
}

TEST_F(LayoutTest, ARubyLowersItsLineBySixAndShortensTheAdvance) {
  PrintLayout plain = Lay("漢/n字");
  PrintLayout ruby = Lay("/r漢:かん/r/n字");
  ASSERT_EQ(plain.rects.size(), 2u);
  ASSERT_EQ(ruby.rects.size(), 4u);  // base, the reading twice, then the second line
  const Rect& base = ruby.rects[0];
  EXPECT_EQ(base.top, plain.rects[0].top + 6);  // (24 + 12 - 24) / 2
  EXPECT_EQ(ruby.rects[1], ruby.rects[2]);
  EXPECT_LE(ruby.rects[1].bottom, base.top);  // the reading stands above its base
  EXPECT_GT(ruby.rects[1].right, base.left);
  EXPECT_LT(ruby.rects[1].left, base.right);
  // Next line: plain 24 + 4; with the ruby the line is 36 high, advances 30 + 4.
  EXPECT_EQ(ruby.rects[3].top, plain.rects[1].top + 6);
}

TEST_F(LayoutTest, SizeEscapesCentreTheLineOnItsTallestPart) {
  PrintLayout big = Lay("A/%200B/dC");
  ASSERT_EQ(big.rects.size(), 3u);
  // A is centred in a 47-pixel line: 11 lower than at the top.
  PrintLayout plain = Lay("A");
  EXPECT_EQ(big.rects[0].top, plain.rects[0].top + 11);
  EXPECT_GT(big.rects[1].bottom - big.rects[1].top, (plain.rects[0].bottom - plain.rects[0].top) * 3 / 2);
  // "/d" goes back to the base size, centred on the line height found last.
  EXPECT_EQ(big.rects[2].bottom - big.rects[2].top, plain.rects[0].bottom - plain.rects[0].top);
  // The next line after a "/%" advances by the line height.
  PrintLayout two = Lay("/%200B/nC");
  EXPECT_EQ(two.penY, 470 + 47 + 4);
}

TEST_F(LayoutTest, ColourStyleAndTimingEscapes) {
  PrintLayout a = Lay("/cFF0000R/c00FF00G/dW/w050/a001500/j");
  ASSERT_EQ(a.rects.size(), 3u);
  EXPECT_TRUE(Near(InkColour(a.rects[0]), 0xFF0000u)) << std::hex << InkColour(a.rects[0]);
  EXPECT_TRUE(Near(InkColour(a.rects[1]), 0x00FF00u)) << std::hex << InkColour(a.rects[1]);
  EXPECT_TRUE(Near(InkColour(a.rects[2]), 0xFFFFFFu)) << std::hex << InkColour(a.rects[2]);
  EXPECT_EQ(a.perCharMs, 50);
  EXPECT_EQ(a.fixedWaitMs, 1500);
  EXPECT_TRUE(a.join);
  PrintLayout bad = Lay("/cFFXX00R");
  EXPECT_EQ(InkColour(bad.rects[0]), 0u);
  // Bold puts down more ink than the regular weight.
  PrintLayout regular = Lay("W");
  const int regularInk = Ink(regular.rects[0]);
  PrintLayout bold = Lay("/bW");
  EXPECT_GT(Ink(bold.rects[0]), regularInk * 11 / 10);
}

TEST_F(LayoutTest, AJoinedTextStartsWhereTheLastStopped) {
  PrintLayout first = Lay("AB/j");
  PrintLayout next = Lay("CD", first.penX, first.penY + first.vOffset);
  ASSERT_EQ(next.rects.size(), 2u);
  EXPECT_GE(next.rects[0].left, first.rects[1].right - 1);
  EXPECT_EQ(next.rects[0].top, Lay("CD").rects[0].top);
}

TEST_F(LayoutTest, MalformedTextIsBoundedAndNoted) {
  struct Case {
    const char* text;
    size_t rects;
    bool noted;
    bool rubyError;
  } cases[] = {
      {"A/qB", 4, false, false},  // not an escape: the slash and the letter are printed
      {"A/", 2, false, false},    // a slash at the very end is printed
      {"A/%12", 1, true, false},  // digits cut off by the end
      {"A/c12", 1, true, false},     {"A/w", 1, true, false},
      {"A/a0000", 1, true, false},   {"A/rB:b", 4, true, true},  // no closing /r: the rest is plain text
      {"A/rBb/rC", 2, false, false},                             // no ":": the ruby part is dropped
  };
  for (const Case& c : cases) {
    PrintLayout a = Lay(c.text);
    EXPECT_EQ(a.rects.size(), c.rects) << c.text;
    EXPECT_EQ(!a.notes.empty(), c.noted) << c.text;
    EXPECT_EQ(a.rubyError, c.rubyError) << c.text;
  }
  // A run longer than 239 bytes is drawn in pieces, nothing lost; one note.
  PrintLayout longRun = Lay(std::string(300, 'x') + "/n" + std::string(300, 'y'));
  EXPECT_EQ(longRun.rects.size(), 600u);
  EXPECT_EQ(longRun.notes.size(), 1u);
}

}  // namespace
}  // namespace sce
