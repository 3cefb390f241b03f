#pragma once
// Fonts as the text layers see them: a font of a requested cell height,
// weight, slant and face (a Shift-JIS face name as scripts and the font dialog
// give it), its ascent, the extent of a string, and per-character coverage
// bitmaps with 65 grey levels. Implemented with FreeType and fontconfig
// (platform/FreeTypeFonts.cpp); subsystems see only this header.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sce {

struct FontRequest {
  // Positive: the cell height (ascent + descent) in pixels. Negative: the em
  // height. 0 picks a default of 16.
  int height = 16;
  bool bold = false;  // weight 700 rather than 400
  bool italic = false;
  // Shift-JIS. A leading '@' asks for the vertical-writing form of the face:
  // full-width characters come rotated 90 degrees counter-clockwise, so that
  // the line read after turning it a quarter clockwise is vertical text.
  std::string faceSjis;
};

struct FontMetrics {
  int height = 0;   // cell height: the height of every extent
  int ascent = 0;   // baseline below the top of the cell
  int descent = 0;  // height - ascent
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// One character's coverage. A blank (a space) has an empty box and only
// advances the pen.
struct GlyphCoverage {
  int boxWidth = 0, boxHeight = 0;  // the black box in pixels
  int originX = 0;                  // left of the box relative to the pen
  int originY = 0;                  // top of the box above the baseline (up is positive)
  int cellIncX = 0, cellIncY = 0;   // pen advance
  int pitch = 0;                    // bytes per row: boxWidth rounded up to a multiple of 4
  std::vector<uint8_t> levels;      // pitch * boxHeight grey levels 0..64, top row first
  bool IsBlank() const { return boxWidth == 0 || boxHeight == 0; }
};

class Font {
 public:
  virtual ~Font() = default;
  virtual FontMetrics Metrics() const = 0;
  // Width (the sum of the characters' advances) by the cell height of a
  // Shift-JIS string; double-byte pairs count as one character.
  virtual TextExtent Extent(std::string_view sjis) = 0;
  // The coverage of one character given by its code: the byte for a
  // single-byte character, lead * 256 + trail for a double-byte one. Null when
  // the font cannot rasterise it (a control character or bytes that are no
  // character). The pointer stays valid while the font lives; each glyph is
  // rasterised once per font.
  virtual const GlyphCoverage* Glyph(uint32_t code) = 0;
  // The installed family the face was matched to (UTF-8).
  virtual std::string FamilyName() const = 0;
};

class FontService {
 public:
  virtual ~FontService() = default;
  // Null only when no usable font is installed at all; an unknown face falls
  // back to the Gothic face.
  virtual std::unique_ptr<Font> CreateFont(const FontRequest& request) = 0;
  // Families (UTF-8) of the installed fixed-pitch fonts that cover Japanese,
  // sorted, each once: what the face chooser offers.
  virtual std::vector<std::string> FixedPitchJapaneseFaces() { return {}; }
};

}  // namespace sce
