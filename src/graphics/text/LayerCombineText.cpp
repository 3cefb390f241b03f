/*
 * Reveals a prepared text by compositing its glyphs onto the visible layer. level_ is the number
 * of glyphs due by timer 0 and next_ the index of the next one to composite; Update moves next_
 * towards the glyph count.
 */
#include "graphics/text/LayerCombineText.h"

#include "graphics/layer/Layer.h"
#include "graphics/timer/Timer.h"

namespace sce {

CLayerCombineText::~CLayerCombineText() = default;

// Tells that all glyphs are due, not that they are drawn; Update may still have some to add.
bool CLayerCombineText::IsFinished() { return level_ >= GlyphCount(); }

bool CLayerCombineText::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.BlendSrcAlpha(d, s, D, P, K);
  });
}

void CLayerCombineText::SetParam(std::unique_ptr<CLayer> prepared, std::vector<Rect> glyphs) {
  prepared_ = std::move(prepared);
  glyphs_ = std::move(glyphs);
  if (!timers_.empty()) timers_[0]->Init(timers_[0]->Id(), 0, GlyphCount());
}

void CLayerCombineText::Restart(int ms) {
  level_ = 0;
  next_ = 0;
  if (!timers_.empty()) timers_[0]->SetDuration(ms);
}

void CLayerCombineText::Reveal(const Rect& glyph) {
  CBmp* dst = source_->Image();
  const CBmp* src = prepared_ ? prepared_->Image() : nullptr;
  if (!dst || !src || dst->IsEmpty() || src->IsEmpty()) return;
  // One rectangle serves both images because they are the same size.
  blit_.Over(dst->Bits(), src->Bits(), dst->Bounds(), src->Bounds(), glyph);
}

void CLayerCombineText::Update() {
  if (!source_ || !source_->IsVisible()) return;
  const int count = GlyphCount();
  if (level_ >= count) {
    // With 10 glyphs and 6 shown, the last 4 appear together here; the following update then ends
    // the timer's blocking.
    if (next_ < count) {
      for (int i = next_; i < count; ++i) Reveal(glyphs_[i]);
      source_->AddDirty(source_->Placement());
      next_ = count;
    } else if (!timers_.empty()) {
      timers_[0]->SetBlocking(0);
    }
    return;
  }
  int v = timers_.empty() ? count : timers_[0]->GetValue();
  level_ = v;
  // Equality passes, so the first glyph appears already at value 0.
  if (v < next_ || next_ >= count) return;
  Reveal(glyphs_[next_]);
  const Rect& p = source_->Placement();
  source_->AddDirty(glyphs_[next_].Offset(p.left, p.top));
  ++next_;
}

}  // namespace sce
