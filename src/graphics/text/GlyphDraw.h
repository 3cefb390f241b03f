#pragma once
// Drawing a line of glyph coverage into the alpha of a text surface; the part
// of text rendering that needs only a surface and a font.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "common/Rect.h"

namespace sce {

class CBmp;
class Font;
class FontService;

// Style bits of CreateTextFont.
constexpr int kFontBold = 0x01, kFontItalic = 0x10;

// A font of the given cell height, style bits and Shift-JIS face name; when
// that cannot be made, the same with "ＭＳ ゴシック". Null only when no font is
// installed at all.
std::unique_ptr<Font> CreateTextFont(FontService& fonts, int height, int style, std::string_view faceSjis);

// Grey level 0..64 of the rasteriser to alpha: level * 4, except 64 -> 255.
constexpr uint8_t CoverageAlpha(int level) { return level >= 64 ? 255 : static_cast<uint8_t>(level * 4); }

// ORs the coverage of every glyph of the line into the alpha bytes of target,
// the pen starting at penX and the line's top at dy (glyph boxes sit on the
// baseline at the font's ascent). For each glyph with a bitmap, its box moved
// by (originX, originY) is appended to rects (when given). Characters the font
// cannot rasterise are skipped without advancing the pen. Returns the pen
// position after the line.
int DrawGlyphs(CBmp& target, Font& font, std::string_view sjis, int penX, int dy, std::vector<Rect>* rects,
               int originX = 0, int originY = 0);

// Counts characters, a double-byte pair once.
int CountCharacters(std::string_view sjis);

}  // namespace sce
