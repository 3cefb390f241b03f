// Fonts through FreeType and fontconfig with the IPA faces installed.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/FreeTypeFonts.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

std::unique_ptr<Font> Make(FontService& fonts, const char* faceUtf8, int height = 16, bool bold = false,
                           bool italic = false) {
  return fonts.CreateFont({height, bold, italic, Utf8ToSjis(faceUtf8)});
}

uint32_t Code(const char* utf8) {
  std::string s = Utf8ToSjis(utf8);
  return s.size() == 2 ? static_cast<uint8_t>(s[0]) * 256u + static_cast<uint8_t>(s[1]) : static_cast<uint8_t>(s[0]);
}

int CoverageSum(const GlyphCoverage& g) { return std::accumulate(g.levels.begin(), g.levels.end(), 0); }

TEST(FontTest, FaceNamesMatchInstalledFamilies) {
  FreeTypeFontService fonts;
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},    {"ＭＳ 明朝", "IPAMincho"}, {"@ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ms mincho", "IPAMincho"}, {"IPAMincho", "IPAMincho"},
      {"存在しない書体", "IPAGothic"},   {"", "IPAGothic"},
  };
  for (const auto& c : cases) {
    auto f = Make(fonts, c.face);
    ASSERT_TRUE(f) << c.face;
    EXPECT_EQ(f->FamilyName(), c.family) << c.face;
  }
}

TEST(FontTest, HeightIsTheCellAndExtentSumsAdvances) {
  FreeTypeFontService fonts;
  for (int height : {12, 16, 24, 31}) {
    auto f = Make(fonts, "ＭＳ ゴシック", height);
    FontMetrics m = f->Metrics();
    EXPECT_EQ(m.height, height);
    EXPECT_EQ(m.ascent + m.descent, height);
    EXPECT_GT(m.ascent, m.descent);
    for (const char* s : {"ABC", "A B", "漢字かな、。", "x漢"}) {
      std::string sjis = Utf8ToSjis(s);
      int sum = 0;
      for (size_t i = 0; i < sjis.size();) {
        bool dbl = static_cast<uint8_t>(sjis[i]) >= 0x81;
        uint32_t code = dbl ? static_cast<uint8_t>(sjis[i]) * 256u + static_cast<uint8_t>(sjis[i + 1])
                            : static_cast<uint8_t>(sjis[i]);
        sum += f->Glyph(code)->cellIncX;
        i += dbl ? 2 : 1;
      }
      TextExtent e = f->Extent(sjis);
      EXPECT_EQ(e.width, sum) << s;
      EXPECT_EQ(e.height, height) << s;
    }
    // The Gothic is monospaced like the face it stands for: kanji are two Latin letters wide.
    if (height % 2 == 0) EXPECT_EQ(f->Glyph(Code("漢"))->cellIncX, 2 * f->Glyph('A')->cellIncX);
  }
  // At 16 pixels the cell is the em: 16-pixel kanji, 8-pixel letters.
  EXPECT_EQ(Make(fonts, "ＭＳ ゴシック", 16)->Extent(Utf8ToSjis("漢A")).width, 24);
}

TEST(FontTest, GlyphCoverageLiesInTheCell) {
  FreeTypeFontService fonts;
  auto f = Make(fonts, "ＭＳ 明朝", 20);
  FontMetrics m = f->Metrics();
  for (const char* s : {"A", "g", "漢", "あ", "「", "。"}) {
    const GlyphCoverage* g = f->Glyph(Code(s));
    ASSERT_TRUE(g) << s;
    ASSERT_FALSE(g->IsBlank()) << s;
    EXPECT_EQ(g->pitch % 4, 0);
    EXPECT_GE(g->pitch, g->boxWidth);
    ASSERT_EQ(g->levels.size(), static_cast<size_t>(g->pitch * g->boxHeight));
    EXPECT_LE(*std::max_element(g->levels.begin(), g->levels.end()), 64) << s;
    EXPECT_GT(CoverageSum(*g), 0) << s;
    EXPECT_LE(g->originY, m.ascent) << s;
    EXPECT_GE(g->originY - g->boxHeight, -m.descent - 1) << s;
    EXPECT_GE(g->originX, -1) << s;
    EXPECT_LE(g->originX + g->boxWidth, g->cellIncX + 1) << s;
  }
  // Strokes of a kanji are fully covered somewhere.
  const GlyphCoverage* k = f->Glyph(Code("漢"));
  EXPECT_EQ(*std::max_element(k->levels.begin(), k->levels.end()), 64);
}

TEST(FontTest, BlanksAdvanceAndNonCharactersAreRefused) {
  FreeTypeFontService fonts;
  auto f = Make(fonts, "ＭＳ ゴシック", 16);
  for (const char* s : {" ", "　"}) {
    const GlyphCoverage* g = f->Glyph(Code(s));
    ASSERT_TRUE(g) << s;
    EXPECT_TRUE(g->IsBlank()) << s;
    EXPECT_GT(g->cellIncX, 0) << s;
  }
  // Control characters, a lone lead byte and a pair that is no character.
  for (uint32_t code : {0x0Au, 0x00u, 0x81u, 0x81FFu}) EXPECT_EQ(f->Glyph(code), nullptr) << code;
  EXPECT_EQ(f->Extent("\x81").width, 0);
}

TEST(FontTest, GlyphsAreRasterisedOncePerFont) {
  FreeTypeFontService fonts;
  auto a = Make(fonts, "ＭＳ ゴシック", 16);
  auto b = Make(fonts, "ＭＳ ゴシック", 16);
  const GlyphCoverage* g = a->Glyph(Code("漢"));
  EXPECT_EQ(a->Glyph(Code("漢")), g);
  // A second font of the same description shares the cache; another size does not.
  EXPECT_EQ(b->Glyph(Code("漢")), g);
  EXPECT_NE(Make(fonts, "ＭＳ ゴシック", 18)->Glyph(Code("漢")), g);
}

TEST(FontTest, BoldItalicAndVerticalChangeTheGlyphs) {
  FreeTypeFontService fonts;
  auto plain = Make(fonts, "ＭＳ ゴシック", 24);
  auto bold = Make(fonts, "ＭＳ ゴシック", 24, true);
  auto italic = Make(fonts, "ＭＳ ゴシック", 24, false, true);
  auto vertical = Make(fonts, "@ＭＳ ゴシック", 24);
  const GlyphCoverage* p = plain->Glyph('H');
  // Bold: one pixel more advance and more ink.
  EXPECT_EQ(bold->Glyph('H')->cellIncX, p->cellIncX + 1);
  EXPECT_GT(CoverageSum(*bold->Glyph('H')), CoverageSum(*p) * 11 / 10);
  // Italic: the slant widens the box at the same advance.
  EXPECT_GT(italic->Glyph('H')->boxWidth, p->boxWidth);
  EXPECT_EQ(italic->Glyph('H')->cellIncX, p->cellIncX);
  // Vertical: the full-width "one" (a wide, flat stroke) comes turned upright;
  // half-width letters are not turned.
  const GlyphCoverage* one = plain->Glyph(Code("一"));
  const GlyphCoverage* turned = vertical->Glyph(Code("一"));
  EXPECT_GT(one->boxWidth, 3 * one->boxHeight);
  EXPECT_GT(turned->boxHeight, 3 * turned->boxWidth);
  EXPECT_EQ(turned->cellIncX, one->cellIncX);
  EXPECT_EQ(vertical->Glyph('H')->boxWidth, p->boxWidth);
  EXPECT_EQ(vertical->Glyph('H')->boxHeight, p->boxHeight);
}

}  // namespace
}  // namespace sce
