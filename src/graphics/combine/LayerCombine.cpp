/*
 * Carries the steps that combines share: check that source and destination can be drawn, cut the
 * area to the clip, run one blit kernel, then empty the source's dirty region. The Draw methods
 * here just supply the kernel as a lambda to DrawKernel. Timers are created here but started
 * elsewhere, and SetLayers has to come before drawing, since Prepare refuses missing layers.
 */
#include "graphics/combine/LayerCombine.h"

#include "graphics/layer/Layer.h"
#include "graphics/timer/Timer.h"

namespace sce {

CLayerCombine::~CLayerCombine() {
  for (auto& t : timers_) t->SetRelease(1);
  timers_.clear();
}

void CLayerCombine::SetLayers(CLayer* destination, CLayer* source) {
  destination_ = destination;
  source_ = source;
}

std::shared_ptr<CTimer> CLayerCombine::AddTimer(int id, int from, int to, int duration) {
  auto t = std::make_shared<CTimer>(*platform_);
  t->Init(id, from, to);
  t->SetDuration(duration);
  timers_.push_back(t);
  return t;
}

// Looks at timer 0 alone, whereas IsAnimating below checks each timer, so a second timer may still
// run when this is true.
bool CLayerCombine::IsFinished() { return timers_.empty() || timers_[0]->IsFinished(); }

void CLayerCombine::Invalidate() {
  if (source_) source_->AddDirty(source_->Placement());
}

const Rect* CLayerCombine::DirtyRegion() const { return source_ ? &source_->Dirty() : nullptr; }

std::shared_ptr<CTimer> CLayerCombine::Timer(int i) const { return i >= 0 && i < TimerCount() ? timers_[i] : nullptr; }

bool CLayerCombine::IsAnimating() const {
  for (const auto& t : timers_)
    if (t->IsRunning() && !t->IsPaused()) return true;
  return false;
}

bool CLayerCombine::Prepare(const Rect& clip, Rect& D, Rect& P, Rect& K) const {
  if (!source_ || !destination_ || !source_->IsVisible()) return false;
  const CBmp* src = source_->Image();
  const CBmp* dst = destination_->Image();
  if (!src || !dst || src->IsEmpty() || dst->IsEmpty()) return false;
  P = source_->Placement();
  // The kernels read the source with the placement's width as row length.
  if (P.Width() != src->Width() || P.Height() != src->Height()) return false;
  D = dst->Bounds();
  // K is in destination coordinates: a source placed at x 100 to 300 under a clip of 0 to 200
  // draws x 100 to 200.
  K = P.Intersect(clip).Intersect(D);
  return !K.IsEmpty();
}

uint8_t* CLayerCombine::DstBits() const { return destination_->Image()->Bits(); }
const uint8_t* CLayerCombine::SrcBits() const { return source_->Image()->Bits(); }
void CLayerCombine::DrewSource() const { source_->ClearDirty(); }

bool CLayerCombine::Draw(const Rect& clip) {
  // A false result from the kernel leaves the source's dirty region in place, so the pending
  // change isn't lost.
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.Copy(d, s, D, P, K);
  });
}

bool CLayerCombine::DrawOverBase(const Rect&, const CLayer&) { return false; }

const uint8_t* CLayerCombine::BaseBits(const CLayer& base) const {
  // Tests geometry alone; visibility and empty images are left to Prepare, which the caller
  // reaches through DrawKernel.
  if (!source_ || !source_->Image() || !base.Image()) return nullptr;
  if (!(base.Placement() == source_->Placement()) || !(base.Image()->Bounds() == source_->Image()->Bounds()))
    return nullptr;
  return base.Image()->Bits();
}

bool CLayerCombineInvert::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.Invert(d, s, D, P, K);
  });
}

bool CLayerCombineMonochro::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.Monochrome(d, s, D, P, K, 0, 0, 0);
  });
}

bool CLayerCombineARGB::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.BlendSrcAlpha(d, s, D, P, K);
  });
}

}  // namespace sce
