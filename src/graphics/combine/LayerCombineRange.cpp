/*
 * Draws transitions in which a rule picture and a level from timer 0 set the weight of each pixel.
 * Update copies the timer's value into level_ and invalidates; a later draw call fetches the rule
 * through RuleBits and passes a blit_ kernel to DrawKernel. The add and subtract classes draw with
 * a different kernel but share the level and both rule layers.
 */
#include "graphics/combine/LayerCombineRange.h"

#include <algorithm>

#include "graphics/layer/Layer.h"
#include "graphics/timer/Timer.h"

namespace sce {

namespace {
// Clamps only what the kernels see: 600 draws as 510 and -5 as 0. level_ keeps the raw timer
// value, because IsFinished compares it with the timer's unclamped end value.
int RuleLevel(int level) { return std::clamp(level, 0, 510); }
}  // namespace

CLayerCombineRange::~CLayerCombineRange() = default;

// Tests the level Update last stored, not the timer's present value. Without timers there is
// nothing to wait for.
bool CLayerCombineRange::IsFinished() { return timers_.empty() || level_ == timers_[0]->EndValue(); }

void CLayerCombineRange::Update() {
  if (timers_.empty()) return;
  int v = timers_[0]->GetValue();
  if (v == level_) return;
  level_ = v;
  Invalidate();
}

void CLayerCombineRange::SetParam(std::unique_ptr<CLayer> rule) { rule_ = std::move(rule); }

const uint8_t* CLayerCombineRange::RuleBits() {
  if (!source_ || !source_->Image()) return nullptr;
  const Rect& bounds = source_->Image()->Bounds();
  // The rule is read at the source's addresses, so it must have the source's size.
  if (rule_ && rule_->Image() && rule_->Image()->Bounds() == bounds) return rule_->Image()->Bits();
  // Kept between draws and rebuilt only when its size no longer matches the source's.
  if (!blackRule_ || !blackRule_->Image() || !(blackRule_->Image()->Bounds() == bounds)) {
    blackRule_ = std::make_unique<CLayer>();
    if (!blackRule_->CreateBlank(bounds.Width(), bounds.Height())) {
      blackRule_.reset();
      return nullptr;
    }
  }
  return blackRule_->Image()->Bits();
}

bool CLayerCombineRange::Draw(const Rect& clip) {
  const uint8_t* r = RuleBits();
  if (!r) return false;
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.BlendRule(d, s, r, D, P, K, RuleLevel(level_));
  });
}

bool CLayerCombineRange::DrawOverBase(const Rect& clip, const CLayer& base) {
  if (Kind() != combine::kRange) return false;  // the add and subtract rules overwrite what lies below
  const uint8_t* r = RuleBits();
  const uint8_t* b = BaseBits(base);
  if (!r || !b) return false;
  // The result of DrawKernel is dropped: with both pictures at hand the answer is true even when
  // it returns false.
  DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.BlendRuleOverBase(d, s, r, b, D, P, K, RuleLevel(level_));
  });
  return true;
}

bool CLayerCombineAddRange::Draw(const Rect& clip) {
  const uint8_t* r = RuleBits();
  if (!r) return false;
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.AddRule(d, s, r, D, P, K, RuleLevel(level_));
  });
}

bool CLayerCombineSubRange::Draw(const Rect& clip) {
  const uint8_t* r = RuleBits();
  if (!r) return false;
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.SubRule(d, s, r, D, P, K, RuleLevel(level_));
  });
}

}  // namespace sce
