#include "graphics/timer/Timer.h"

#include <limits>

#include <algorithm>
#include <climits>

#include "platform/Platform.h"

namespace sce {

uint32_t CTimer::Now() const { return platform_->TimeGetTime(); }

int CTimer::GetValue() {
  if (finished_) return end_;
  if (startTime_ == 0) return start_;
  if (pausedAt_ != 0) return current_;
  uint32_t elapsed = Now() - startTime_;
  double v = double(elapsed) / double(duration_) * double(int64_t(end_) - start_) + double(start_);
  // Bounded first so that a far overshoot cannot overflow the conversion.
  v = std::clamp(v, double(INT32_MIN), double(INT32_MAX));
  current_ = static_cast<int>(v);  // truncation toward zero
  if (decreasing_ ? current_ <= end_ : current_ >= end_) {
    current_ = end_;
    Finish();
  }
  return current_;
}

void CTimer::Init(int id, int start, int end) {
  id_ = id;
  start_ = start;
  current_ = start;
  end_ = end;
  if (end < start) decreasing_ = 1;
}

// A negative duration would run the value away from its end for ever (and a
// blocking task would hold the script for good); it counts as 1 like 0 does.
void CTimer::SetDuration(int ms) { duration_ = ms <= 0 ? 1 : ms; }

void CTimer::Reverse(int flag) {
  std::swap(start_, end_);
  decreasing_ = flag;
}

void CTimer::Start(uint32_t time) {
  if (startTime_ != 0) return;
  current_ = start_;
  finished_ = 0;
  startTime_ = time;
  if (repeats_ != 0) fired_ = 0;
}

void CTimer::StartNow() { Start(Now()); }

void CTimer::Reset() {
  startTime_ = 0;
  pausedAt_ = 0;
  fired_ = 0;
  finished_ = 0;
  current_ = start_;
}

void CTimer::Finish() {
  int r = repeats_;
  startTime_ = 0;
  finished_ = 1;
  if (r == 0) blocking_ = 0;
  // Counting down from a script's most negative count must not wrap round.
  repeats_ = r == std::numeric_limits<int>::min() ? r : r - 1;
}

void CTimer::Pause() {
  // A second pause keeps the first stamp: otherwise the time between the two
  // would count as running time on resume and the timer would jump.
  if (pausedAt_ == 0) pausedAt_ = Now();
}

void CTimer::Resume() {
  if (pausedAt_ == 0) return;
  if (startTime_ != 0) startTime_ += Now() - pausedAt_;
  pausedAt_ = 0;
}

int CTimer::Skip() {
  if (!skippable_ || startTime_ == 0) return 0;
  if (pausedAt_ != 0) return 1;
  current_ = end_;
  Finish();
  return 1;
}

int CTimer::IsFinished() {
  GetValue();
  return finished_;
}

const CAction* CTimer::ActionAt(int index) const {
  if (index < 0 || index >= ActionCount()) return nullptr;
  return &actions_[index];
}

// ---- CVariableTimer ----

int CVariableTimer::StepDuration(int step) const { return step >= 0 && step < StepCount() ? steps_[step] : 0; }

void CVariableTimer::StartNow() {
  if (startTime_ != 0) return;  // a running schedule is left alone
  CTimer::StartNow();
  nextStepTime_ = startTime_ + uint32_t(StepDuration(start_));
}

int CVariableTimer::GetValue() {
  if (finished_) return end_;
  if (startTime_ == 0) return start_;
  if (pausedAt_ != 0) return current_;
  if (int32_t(Now() - nextStepTime_) < 0) return current_;
  if (current_ >= StepCount() - 1) {
    Finish();
    return current_;
  }
  ++current_;
  // Each step time is added to the previous one, so the schedule does not drift.
  nextStepTime_ += uint32_t(StepDuration(current_));
  return current_;
}

void CVariableTimer::Resume() {
  if (pausedAt_ != 0 && startTime_ != 0) nextStepTime_ += Now() - pausedAt_;
  CTimer::Resume();
}

void CVariableTimer::SetSteps(int count, const int* durations) {
  steps_.assign(durations, durations + (count > 0 ? count : 0));
  for (int d : steps_) duration_ += d;
}

}  // namespace sce
