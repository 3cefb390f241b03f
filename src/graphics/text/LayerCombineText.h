#pragma once
// CLayerCombineText (DRAW_TEXT): lets a prepared text appear glyph by glyph.
// The source is the visible text layer; the prepared layer holds the whole
// rendered text at the same size. Timer 0 counts the glyphs due; each update
// composites at most one more glyph while the timer runs, and whatever fell
// behind all at once after it has reached the count. Drawn by per-pixel alpha.
#include <memory>
#include <vector>

#include "graphics/combine/LayerCombineAlpha.h"

namespace sce {

class CLayerCombineText : public CLayerCombineAlpha {
 public:
  using CLayerCombineAlpha::CLayerCombineAlpha;
  ~CLayerCombineText() override;
  int Kind() const override { return combine::kText; }
  bool IsFinished() override;  // every glyph due
  void Update() override;
  bool Draw(const Rect& clip) override;

  // Takes the prepared layer and its glyph rectangles (image coordinates) and
  // sets timer 0 to run from 0 to the glyph count, keeping its id.
  void SetParam(std::unique_ptr<CLayer> prepared, std::vector<Rect> glyphs);
  // Starts the reveal over: nothing shown yet, timer 0 lasting ms.
  void Restart(int ms);
  // Counts every glyph as already shown (the source holds the whole text).
  void RevealAll() { next_ = GlyphCount(); }

  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }
  int NextGlyph() const { return next_; }
  CLayer* Prepared() const { return prepared_.get(); }

 private:
  void Reveal(const Rect& glyph);

  std::vector<Rect> glyphs_;
  int next_ = 0;
  std::unique_ptr<CLayer> prepared_;
};

}  // namespace sce
