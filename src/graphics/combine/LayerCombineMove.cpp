#include "graphics/combine/LayerCombineMove.h"

#include "graphics/layer/Layer.h"
#include "graphics/timer/Timer.h"

namespace sce {

void CLayerCombineMove::MoveSource(int x, int y) {
  Rect old = source_->Placement();
  source_->MoveTo(x, y);
  // Added to, not replacing, whatever else changed on the layer since the last frame.
  source_->AddDirty(old.Union(source_->Placement()));
}

CLayerCombineMove::~CLayerCombineMove() {
  if (!source_ || timers_.size() < 2) return;
  int ex = timers_[0]->EndValue(), ey = timers_[1]->EndValue();
  const Rect& P = source_->Placement();
  if (P.left != ex || P.top != ey) MoveSource(ex, ey);
}

void CLayerCombineMove::Update() {
  if (!source_ || timers_.size() < 2) return;
  int x = timers_[0]->GetValue(), y = timers_[1]->GetValue();
  if (x == lastX_ && y == lastY_) {
    if (x == timers_[0]->EndValue() && y == timers_[1]->EndValue()) {
      // Arrived: a script waiting for the move may go on.
      timers_[0]->SetBlocking(0);
      timers_[1]->SetBlocking(0);
    }
    return;
  }
  MoveSource(x, y);
  lastX_ = x;
  lastY_ = y;
}

bool CLayerCombineMoveARGB::Draw(const Rect& clip) {
  return DrawKernel(clip, [&](uint8_t* d, const uint8_t* s, const Rect& D, const Rect& P, const Rect& K) {
    return blit_.BlendSrcAlpha(d, s, D, P, K);
  });
}

}  // namespace sce
