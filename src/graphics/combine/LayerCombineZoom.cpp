#include "graphics/combine/LayerCombineZoom.h"

#include <algorithm>

#include "graphics/layer/Layer.h"
#include "graphics/surface/Halftone.h"
#include "graphics/timer/Timer.h"

namespace sce {

namespace {
// The single-precision constant, widened: 0.0099999998 rather than 0.01.
constexpr double kPercent = static_cast<double>(0.01f);
}  // namespace

int CLayerCombineZoom::Scaled(int percent, int length) {
  // Bounded so that an absurd percentage from a script cannot overflow the
  // conversion or ask the scaler for a picture of millions of pixels a side.
  constexpr double kLimit = 65536;
  return static_cast<int>(std::clamp(percent * kPercent * length, -kLimit, kLimit));
}

void CLayerCombineZoom::SetParam(int axisMode, int extra) {
  axisMode_ = axisMode;
  extra_ = extra;
  if (!source_) return;
  const Rect& P = source_->Placement();
  // The larger end of the run, so that a reversed zoom (shrinking from its
  // biggest size) still covers, and repaints, everything it ever draws.
  int e = timers_.empty() ? 100 : std::max(timers_[0]->StartValue(), timers_[0]->EndValue());
  int w = P.Width(), h = P.Height();
  int hx = (Scaled(e, w) - w) >> 1;
  int hy = (Scaled(e, h) - h) >> 1;
  covering_ = hx > 0 ? Rect{P.left - hx, P.top - hy, P.right + hx, P.bottom + hy} : P;
}

void CLayerCombineZoom::Update() {
  if (timers_.empty() || !source_) return;
  int a = timers_[0]->GetValue();
  if (a == lastLevel_) return;
  lastLevel_ = a;
  const Rect& S = source_->Source();
  int w = S.Width(), h = S.Height();
  int X = 0, Y = 0;
  switch (axisMode_) {
    case 1:
      X = w;
      Y = Scaled(a, h);
      break;
    case 2:
      X = Scaled(a, w);
      Y = h;
      break;
    case 3:
      secondLevel_ = timers_.size() > 1 ? timers_[1]->GetValue() : a;
      X = Scaled(a, w);
      Y = Scaled(secondLevel_, h);
      break;
    default:
      X = Scaled(a, w);
      Y = Scaled(a, h);
      break;
  }
  Rect before = ZoomRect().Union(source_->Placement());
  halfX_ = (X - w) >> 1;
  halfY_ = (Y - h) >> 1;
  // Without SetParam there is no covering rectangle; the old and new zoom
  // areas stand in for it, so a zoom set by a script alone is still drawn.
  source_->AddDirty(covering_.IsEmpty() ? before.Union(ZoomRect()) : covering_);
  rescale_ = 1;
}

Rect CLayerCombineZoom::ZoomRect() const {
  const Rect& P = source_->Placement();
  return Rect{P.left - halfX_, P.top - halfY_, P.right + halfX_, P.bottom + halfY_};
}

bool CLayerCombineZoom::Draw(const Rect& clip) {
  if (!source_ || !destination_ || !source_->IsVisible() || !source_->Image() || !destination_->Image()) return false;
  CBmp& dst = *destination_->Image();
  const CBmp& src = *source_->Image();
  Rect Z = ZoomRect();
  if (Z.IsEmpty() || src.IsEmpty()) return false;
  Rect K = dst.Bounds().Intersect(clip).Intersect(Z);
  if (K.IsEmpty()) return false;
  // Only K is written: outside the region being recomposed the layers above
  // are not redrawn, so the picture there must not change either.
  // The filters are kept between frames: held at one level, the zoom is
  // drawn again with the same ones whenever the region under it changes.
  StretchHalftone(ActiveHalftone(), dst, Z, src, src.Bounds(), K, &filters_);
  DrewSource();
  return true;
}

CLayerCombineZoomARGB::~CLayerCombineZoomARGB() = default;

void CLayerCombineZoomARGB::SetParam(int axisMode, int extra) {
  CLayerCombineZoom::SetParam(axisMode, extra);
  buffer_.reset();
  if (covering_.IsEmpty()) return;
  auto b = std::make_unique<CLayer>();
  if (b->CreateBlank(covering_.Width(), covering_.Height())) buffer_ = std::move(b);
}

bool CLayerCombineZoomARGB::Draw(const Rect& clip) {
  if (!buffer_ || !source_ || !destination_ || !source_->IsVisible() || !source_->Image() || !destination_->Image())
    return false;
  CBmp& dst = *destination_->Image();
  const CBmp& src = *source_->Image();
  CBmp& buf = *buffer_->Image();
  Rect Z = ZoomRect();
  if (Z.IsEmpty() || src.IsEmpty()) return false;
  Rect K = dst.Bounds().Intersect(clip).Intersect(Z);
  if (K.IsEmpty()) return false;
  if (rescale_) StretchRect(buf, Rect{0, 0, Z.Width(), Z.Height()}, src, src.Bounds(), StretchMode::ColorOnColor);
  Rect S{Z.left, Z.top, Z.left + buf.Width(), Z.top + buf.Height()};
  blit_.BlendSrcAlpha(dst.Bits(), buf.Bits(), dst.Bounds(), S, K);
  DrewSource();
  rescale_ = 0;
  return true;
}

}  // namespace sce
