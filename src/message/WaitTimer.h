#pragma once
// CWaitTimer: the task that holds a printed message on screen after its
// reveal. With a negative duration it never ends by time, only by a click
// (Skip) or by a later duration (auto mode switched on); the plain timer
// treats a negative duration as 1 ms.
#include "graphics/timer/Timer.h"

namespace sce {

class CWaitTimer : public CTimer {
 public:
  using CTimer::CTimer;

  int GetValue() override {
    if (untimed_ && !finished_ && startTime_ != 0) return start_;
    return CTimer::GetValue();
  }
  void SetDuration(int ms) override {
    untimed_ = ms < 0;
    CTimer::SetDuration(ms);
  }
  bool IsUntimed() const { return untimed_; }
  // Skipping ends the message without its first finish action.
  void DropFirstAction() {
    if (!actions_.empty()) actions_.erase(actions_.begin());
  }

 private:
  bool untimed_ = false;
};

}  // namespace sce
