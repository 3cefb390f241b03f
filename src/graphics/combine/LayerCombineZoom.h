#pragma once
// The zoom: the source stretched about its centre by a percentage from timer
// 0 (and, in axis mode 3, a vertical percentage from timer 1). The factor is
// the percentage times the single-precision 0.01, truncated, so 100 % of 800
// is 799: the picture at "100 %" is one pixel smaller on each side.
#include <memory>

#include "graphics/combine/LayerCombine.h"
#include "graphics/surface/Halftone.h"

namespace sce {

class CLayerCombineZoom : public CLayerCombine {
 public:
  using CLayerCombine::CLayerCombine;
  int Kind() const override { return combine::kZoom; }
  void Update() override;
  bool Draw(const Rect& clip) override;  // smoothing stretch, opaque
  // Axis mode: 0 both axes, 1 vertical only, 2 horizontal only, 3 each axis
  // from its own timer. Also fixes the covering rectangle, the largest area
  // the zoom will draw into, which every level change marks dirty.
  virtual void SetParam(int axisMode, int extra);

  const Rect& Covering() const { return covering_; }
  // Where the stretched picture lies now.
  Rect ZoomRect() const;
  // trunc(percent x 0.01f x length), formed in double precision.
  static int Scaled(int percent, int length);

 protected:
  int halfX_ = 0, halfY_ = 0;
  int lastLevel_ = 0, secondLevel_ = 0;
  int axisMode_ = 0;
  int extra_ = 0;
  Rect covering_{};
  int rescale_ = 0;
  HalftoneFilterCache filters_;
};

// The zoom that keeps per-pixel alpha: a nearest-pixel stretch into a buffer
// (only when the level changed), then blended by its alpha.
class CLayerCombineZoomARGB : public CLayerCombineZoom {
 public:
  using CLayerCombineZoom::CLayerCombineZoom;
  ~CLayerCombineZoomARGB() override;
  int Kind() const override { return combine::kZoomARGB; }
  bool Draw(const Rect& clip) override;
  void SetParam(int axisMode, int extra) override;

 private:
  std::unique_ptr<CLayer> buffer_;
};

}  // namespace sce
