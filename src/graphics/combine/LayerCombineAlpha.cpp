/*
 * Draws effects whose strength follows timer 0. Update copies the timer's value into level_ and
 * dirties the source when it changed; Draw reads the cached level_, not the timer, so Update has
 * to run first for the effect to advance. Levels are clamped before they reach a kernel. Blend,
 * add and subtract go through DrawKernel, while mosaic, blur and raster make their own checks and
 * clear the source's dirty region themselves.
 */
#include "graphics/combine/LayerCombineAlpha.h"

#include <algorithm>

#include "graphics/layer/Layer.h"
#include "graphics/timer/Timer.h"

namespace sce {

namespace {
// The blend kernels take multipliers 0..256 and 16-bit constants; levels from
// script parameters can be anything.
int Multiplier(int level) { return std::clamp(level, 0, 256); }
// Clamping before the cast keeps a big level from wrapping: 40000 becomes 255, where a bare cast
// to int16_t would give -25536.
int16_t Constant(int level) { return static_cast<int16_t>(std::clamp(level, 0, 255)); }
// Mosaic and blur block size: level + 1, at least 1.
int Block(int level) { return static_cast<int>(std::clamp<int64_t>(int64_t(level) + 1, 1, 1 << 16)); }
}  // namespace

// Compares the cached level, not the timer's clock, so the effect isn't finished until an Update
// has taken in the end value.
bool CLayerCombineAlpha::IsFinished() { return timers_.empty() || level_ == timers_[0]->EndValue(); }

void CLayerCombineAlpha::Update() {
  if (timers_.empty()) return;
  int v = timers_[0]->GetValue();
  // level_ starts at 0, so a timer still reporting 0 causes no invalidation on the first Update.
  if (v == level_) return;
  level_ = v;
  Invalidate();
}

bool CLayerCombineAlpha::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.Blend(d, s, D, P, K, Multiplier(level_));
  });
}

bool CLayerCombineAlpha::DrawOverBase(const Rect& clip, const CLayer& base) {
  const int kind = Kind();
  // Derived classes inherit this method, so the kind decides: add-alpha and sub-alpha pass as
  // well, each with its own kernel below, and the rest are refused because none of these three
  // kernels matches their Draw.
  if (kind != combine::kAlpha && kind != combine::kAddAlpha && kind != combine::kSubAlpha) return false;
  const uint8_t* b = BaseBits(base);
  if (!b) return false;
  DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    const int m = Multiplier(level_);
    if (kind == combine::kAddAlpha) return blit_.AddScaledOverBase(d, s, b, D, P, K, m);
    if (kind == combine::kSubAlpha) return blit_.SubScaledOverBase(d, s, b, D, P, K, m);
    return blit_.BlendOverBase(d, s, b, D, P, K, m);
  });
  return true;
}

bool CLayerCombineAddAlpha::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.AddScaled(d, s, D, P, K, Multiplier(level_));
  });
}

bool CLayerCombineSubAlpha::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.SubScaled(d, s, D, P, K, Multiplier(level_));
  });
}

void CLayerCombineAdd::SetParam(uint32_t colorref) {
  // 0x000080FF gives red 255, green 128 and blue 0.
  red_ = colorref & 0xFF;
  green_ = (colorref >> 8) & 0xFF;
  blue_ = (colorref >> 16) & 0xFF;
}

bool CLayerCombineAdd::Draw(const Rect& clip) {
  // Scaled before the masks apply: level 200 with peak 128 gives 25600 / 255 = 100, and a channel
  // mask of 128 then yields 100 & 128 = 0.
  const int level = peak_ >= 255 ? level_ : level_ * peak_ / 255;
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.AddConst(d, s, D, P, K, Constant(level & red_), Constant(level & green_), Constant(level & blue_),
                          0);
  });
}

bool CLayerCombineSub::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    int16_t k = Constant(level_);
    return blit_.SubConst(d, s, D, P, K, k, k, k, 0);
  });
}

namespace {
// Mosaic and blur work on whole surfaces: only a source that lies exactly
// over a destination of its own size is drawn. They write the clip only, so
// that nothing outside the region being recomposed changes.
bool CoversExactly(const CLayer* src, const CLayer* dst) {
  if (!src || !dst || !src->IsVisible() || !src->Image() || !dst->Image()) return false;
  const CBmp& s = *src->Image();
  const CBmp& d = *dst->Image();
  // Equal bounds mean that testing the source for emptiness covers the destination too.
  return src->Placement() == d.Bounds() && s.Bounds() == d.Bounds() && !s.IsEmpty();
}
}  // namespace

bool CLayerCombineMozaiku::Draw(const Rect& clip) {
  if (!CoversExactly(source_, destination_)) return false;
  MosaicStretch(*destination_->Image(), *source_->Image(), Block(level_), true, clip);
  DrewSource();
  return true;
}

bool CLayerCombineBlur::Draw(const Rect& clip) {
  if (!CoversExactly(source_, destination_)) return false;
  BlurStretch(*destination_->Image(), *source_->Image(), Block(level_), clip);
  DrewSource();
  return true;
}

CLayerCombineRaster::~CLayerCombineRaster() = default;

void CLayerCombineRaster::SetParam(int white) {
  white_ = white;
  wave_ = destination_ ? destination_->Clone() : nullptr;
}

bool CLayerCombineRaster::Draw(const Rect& clip) {
  Rect D, P, K;
  if (!Prepare(clip, D, P, K) || !wave_ || !wave_->Image()) return false;
  CBmp& wave = *wave_->Image();
  const CBmp& src = *source_->Image();
  // The wave works on whole buffers of the destination's size.
  if (!(wave.Bounds() == D) || !(src.Bounds() == D)) return false;
  // The clamp keeps the doubling inside int for any level; a level of 100 gives phase 200.
  const int phase = 2 * std::clamp(level_, -(1 << 20), 1 << 20);
  // The shifted rows go into wave_, not the destination, so the blit below can still cut them to
  // K.
  RasterShiftRows(wave.Bits(), src.Bits(), D.right, D.bottom, phase, 100, 0.00349066, 0.055);
  int16_t k = Constant(level_);
  bool drew = white_ ? blit_.AddConst(DstBits(), wave.Bits(), D, P, K, k, k, k, 0)
                     : blit_.SubConst(DstBits(), wave.Bits(), D, P, K, k, k, k, 0);
  if (drew) DrewSource();
  return drew;
}

}  // namespace sce
