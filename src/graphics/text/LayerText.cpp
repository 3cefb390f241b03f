/*
 * Renders a line of Shift-JIS text into a surface of its own and then places that surface on other
 * layers. SetFont has to succeed first; Render measures the string, makes and fills the surface
 * and draws the glyphs. The three placing methods share Place and differ only in the blit
 * operation they pass.
 */
#include "graphics/text/LayerText.h"

#include "graphics/surface/Blit.h"
#include "graphics/text/GlyphDraw.h"

namespace sce {

CLayerText::~CLayerText() = default;

Font* CLayerText::SetFont(int height, int style, std::string_view faceSjis) {
  // The old font is destroyed before the new one is made, so pointers from earlier SetFont or
  // GetFont calls end here, and a failed creation leaves the layer without a font.
  font_.reset();
  font_ = CreateTextFont(*fonts_, height, style, faceSjis);
  return font_.get();
}

TextExtent CLayerText::Measure(std::string_view sjis) const { return font_ ? font_->Extent(sjis) : TextExtent{}; }

void CLayerText::ClearText() {
  text_.clear();
  rects_.clear();
}

bool CLayerText::Render(std::string_view sjis, int x, int y, uint32_t colorref) {
  if (!font_) return false;
  ClearText();
  if (sjis.empty()) {
    ResetImage();
    return false;
  }
  text_.assign(sjis);
  rects_.reserve(CountCharacters(sjis) + 1);
  TextExtent e = font_->Extent(sjis);
  // A line of characters without width (control characters only) makes no surface.
  if (!CreateBlank(e.width, e.height)) return false;
  SetSourceOrigin(x, y);
  FillSurface(*image_, colorref);
  // The glyphs are drawn from the surface's own corner, while x and y only shift the recorded
  // rectangles: with x = 100, a glyph 12 pixels into the line is recorded at 112.
  DrawGlyphs(*image_, *font_, sjis, 0, 0, &rects_, x, y);
  return true;
}

namespace {

template <class Kernel>
bool Place(const CLayer& text, CLayer& target, Kernel kernel) {
  const CBmp* src = text.Image();
  CBmp* dst = target.Image();
  if (!src || !dst || src->IsEmpty() || dst->IsEmpty()) return false;
  CBlit blit;
  return kernel(blit, dst->Bits(), src->Bits(), dst->Bounds(), text.Source());
}

}  // namespace

bool CLayerText::BlendOnto(CLayer& target) const {
  return Place(*this, target, [](CBlit& b, uint8_t* d, const uint8_t* s, const Rect& D, const Rect& S) {
    return b.BlendSrcAlpha(d, s, D, S, S);
  });
}

bool CLayerText::CopyOnto(CLayer& target) const {
  return Place(*this, target, [](CBlit& b, uint8_t* d, const uint8_t* s, const Rect& D, const Rect& S) {
    return b.Copy(d, s, D, S, S);
  });
}

bool CLayerText::OverOnto(CLayer& target) const {
  return Place(*this, target, [](CBlit& b, uint8_t* d, const uint8_t* s, const Rect& D, const Rect& S) {
    return b.Over(d, s, D, S, S);
  });
}

}  // namespace sce
