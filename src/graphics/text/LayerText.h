#pragma once
// CLayerText: one line of text rendered into a surface of its own, exactly the
// text's extent. Every pixel carries the text colour; alpha carries the glyph
// coverage. The source rectangle is moved to where the text goes in a target
// layer, and the placing operations (blend, copy, over) use it. While
// rendering, the rectangle of every visible glyph is recorded in target
// coordinates, which is what the text reveal shows glyph by glyph.
//
// Line breaking, spacing and centring are the callers' business: one line per
// Render.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/layer/Layer.h"
#include "platform/Font.h"

namespace sce {

class CLayerText : public CLayer {
 public:
  explicit CLayerText(FontService& fonts) : fonts_(&fonts) {}
  ~CLayerText() override;

  // Replaces the font (CreateTextFont: cell height, style bits 0x01 bold and
  // 0x10 italic, Shift-JIS face). Null when no font could be made.
  Font* SetFont(int height, int style, std::string_view faceSjis);
  Font* GetFont() const { return font_.get(); }
  // Width by cell height of the string with this layer's font; 0 x 0 without one.
  TextExtent Measure(std::string_view sjis) const;
  // Renders the string in colorref (0x00BBGGRR) for placing at (x, y) of a
  // target. False, leaving no surface, without a font or for an empty string.
  bool Render(std::string_view sjis, int x, int y, uint32_t colorref);

  // Placing into target's image at the source rectangle, clipped to it.
  bool BlendOnto(CLayer& target) const;  // by the coverage
  bool CopyOnto(CLayer& target) const;   // colour and coverage unchanged (for a later reveal)
  bool OverOnto(CLayer& target) const;   // compositing over a surface with its own alpha

  const std::vector<Rect>& GlyphRects() const { return rects_; }
  int GlyphCount() const { return static_cast<int>(rects_.size()); }
  const std::string& Text() const { return text_; }
  void ClearText();

 private:
  FontService* fonts_;
  std::string text_;
  std::vector<Rect> rects_;
  std::unique_ptr<Font> font_;
};

}  // namespace sce
