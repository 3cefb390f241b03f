/*
 * Turns Shift-JIS text into alpha coverage on a surface. DrawGlyphs walks the characters, fetches
 * each glyph's grey levels from the font, turns them into a bottom-up bitmap and merges that into
 * the target through CBlit. It steps with CharLength just as CountCharacters does, so both agree
 * on where characters begin.
 */
#include "graphics/text/GlyphDraw.h"

#include "common/ShiftJis.h"
#include "graphics/surface/Blit.h"
#include "graphics/surface/Bmp.h"
#include "platform/Font.h"

namespace sce {

std::unique_ptr<Font> CreateTextFont(FontService& fonts, int height, int style, std::string_view faceSjis) {
  FontRequest req{height, (style & kFontBold) != 0, (style & kFontItalic) != 0, std::string(faceSjis)};
  if (auto f = fonts.CreateFont(req)) return f;
  req.faceSjis = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
  return fonts.CreateFont(req);
}

int CountCharacters(std::string_view sjis) {
  int n = 0;
  for (size_t i = 0; i < sjis.size(); i += CharLength(sjis, i)) ++n;
  return n;
}

int DrawGlyphs(CBmp& target, Font& font, std::string_view sjis, int penX, int dy, std::vector<Rect>* rects, int originX,
               int originY) {
  const int ascent = font.Metrics().ascent;
  std::vector<uint32_t> buffer;
  CBlit blit;
  int pen = penX;
  for (size_t i = 0; i < sjis.size();) {
    size_t len = CharLength(sjis, i);
    uint32_t code = static_cast<uint8_t>(sjis[i]);
    // The lead byte goes high: 82 A0 becomes 0x82A0. The casts keep bytes above 0x7F from turning
    // negative.
    if (len == 2) code = code * 256 + static_cast<uint8_t>(sjis[i + 1]);
    // Advanced before the skips below, which would otherwise loop forever on the same character.
    i += len;
    const GlyphCoverage* g = font.Glyph(code);
    if (!g) continue;
    if (g->IsBlank()) {
      pen += g->cellIncX;
      continue;
    }
    // The coverage as 32-bit pixels holding the alpha in the blue byte, rows
    // bottom-up like every surface, padded rows kept so the bitmap rectangle
    // is the padded width.
    buffer.assign(static_cast<size_t>(g->pitch) * g->boxHeight, 0);
    for (int y = 0; y < g->boxHeight; ++y) {
      const uint8_t* src = g->levels.data() + static_cast<size_t>(y) * g->pitch;
      // Flips the rows: in a box 3 high, row 0 goes to row 2.
      uint32_t* dst = buffer.data() + static_cast<size_t>(g->boxHeight - 1 - y) * g->pitch;
      // Columns from boxWidth to the pitch keep the zero from assign and so add no coverage.
      for (int x = 0; x < g->boxWidth; ++x) dst[x] = CoverageAlpha(src[x]);
    }
    const int left = pen + g->originX;
    // With ascent 14 and originY 12 the box starts 2 rows below dy.
    const int top = ascent - g->originY + dy;
    // The reported box leaves out the padding that the bitmap below includes.
    if (rects) rects->push_back(Rect{left, top, left + g->boxWidth, top + g->boxHeight}.Offset(originX, originY));
    Rect bitmap{left, top, left + g->pitch, top + g->boxHeight};
    blit.MaskToAlpha(target.Bits(), reinterpret_cast<const uint8_t*>(buffer.data()), target.Bounds(), bitmap, bitmap);
    pen += g->cellIncX;
  }
  return pen;
}

}  // namespace sce
