#pragma once
// The gallery viewer's wait: a task that never ends by time, only by a click
// (Skip). Like every timer it ignores a skip before it is started, so the
// click that cuts a scrolling picture short does not also close it.
#include "graphics/timer/Timer.h"

namespace sce {

class CgViewerTimer : public CTimer {
 public:
  using CTimer::CTimer;

  int GetValue() override {
    if (!finished_ && startTime_ != 0) return start_;
    return CTimer::GetValue();
  }
  int IsFinished() override { return finished_; }
};

}  // namespace sce
