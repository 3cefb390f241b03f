#pragma once
// The move: timer 0 gives the source's left, timer 1 its top. A move cut
// short (the combine deleted before its timers end) still leaves the layer at
// its target. With a null destination nothing is drawn: the back buffer is
// moved this way and the screen repaints its dirty region.
#include "graphics/combine/LayerCombine.h"

namespace sce {

class CLayerCombineMove : public CLayerCombine {
 public:
  using CLayerCombine::CLayerCombine;
  ~CLayerCombineMove() override;
  int Kind() const override { return combine::kMove; }
  void Update() override;

 protected:
  void MoveSource(int x, int y);

  int lastX_ = 0, lastY_ = 0;
};

class CLayerCombineMoveARGB : public CLayerCombineMove {
 public:
  using CLayerCombineMove::CLayerCombineMove;
  int Kind() const override { return combine::kMoveARGB; }
  bool Draw(const Rect& clip) override;  // per-pixel alpha
};

}  // namespace sce
