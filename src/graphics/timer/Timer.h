#pragma once
// CTimer: an integer that runs linearly from a start value to an end value
// over a duration of wall-clock milliseconds. Every effect that changes over
// time reads one; the task list (CTaskList) runs them as tasks that may block
// the script, be skipped by a click, be paused, and carry end actions.
//
// CVariableTimer steps through frame numbers instead, with a duration per step.
//
// Timers read the platform clock only when asked for their value; idle,
// finished and paused timers answer from stored fields. All time arithmetic is
// unsigned 32-bit subtraction, so the wrap of the millisecond counter is harmless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Action.h"

namespace sce {

class Platform;

// End-action codes of a kind-1 action (a command to a task).
namespace task {
constexpr int kRelease = 1, kRestart = 2, kPingPong = 3, kReset = 4, kUnblock = 5;
}

class CTimer {
 public:
  explicit CTimer(Platform& platform) : platform_(&platform) {}
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;

  // Virtual operations, in this order.
  virtual ~CTimer() = default;
  virtual int GetValue();
  virtual void Init(int id, int start, int end);
  virtual void SetDuration(int ms);  // 0 (or less) counts as 1
  virtual void SetSkippable(int flag) { skippable_ = flag; }
  virtual int IsSkippable() const { return skippable_; }
  virtual void SetBlocking(int flag) { blocking_ = flag; }
  virtual void SetRelease(int flag) { release_ = flag; }
  virtual void Reverse(int flag);  // exchanges start and end; decreasing = flag
  virtual void SetFired(int flag) { fired_ = flag; }
  virtual int IsReversed() const { return decreasing_; }
  virtual void Start(uint32_t time);
  virtual void StartNow();
  virtual void Reset();
  virtual void Finish();
  virtual void Pause();
  virtual void Resume();
  virtual int Skip();
  virtual bool IsRunning() const { return startTime_ != 0; }
  virtual int IsFinished();  // reads the value first
  virtual int IsReleased() const { return release_; }
  virtual int IsBlocking() const { return blocking_; }
  virtual bool IsPaused() const { return pausedAt_ != 0; }
  virtual int HasFired() const { return fired_; }

  void AddAction(int kind, int target, int code) { actions_.push_back(CAction{kind, target, code, {}}); }
  void AddCommand(std::string line) { actions_.push_back(CAction::ScriptLine(std::move(line))); }
  const CAction* ActionAt(int index) const;
  void RemoveActionAt(int index) {
    if (index >= 0 && index < ActionCount()) actions_.erase(actions_.begin() + index);
  }
  int ActionCount() const { return static_cast<int>(actions_.size()); }

  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  int StartValue() const { return start_; }
  int EndValue() const { return end_; }
  int Current() const { return current_; }
  int Duration() const { return duration_; }
  int Repeats() const { return repeats_; }
  void SetRepeats(int n) { repeats_ = n; }

 protected:
  uint32_t Now() const;

  Platform* platform_;
  int id_ = 0;
  int start_ = 0;
  int end_ = 0;
  int current_ = 0;
  int repeats_ = -1;
  uint32_t startTime_ = 0;  // 0: not running
  int duration_ = 1;
  uint32_t pausedAt_ = 0;  // 0: not paused
  int finished_ = 0;
  int skippable_ = 0;
  int decreasing_ = 0;
  int release_ = 0;
  int blocking_ = 0;
  int fired_ = 0;
  std::vector<CAction> actions_;
};

// A timer whose value is a step index (a frame number): it moves on by one
// each time the current step's duration has passed.
class CVariableTimer : public CTimer {
 public:
  using CTimer::CTimer;

  int GetValue() override;
  void StartNow() override;
  void Resume() override;

  // Replaces the step durations with a copy of count values and adds each
  // to the timer's duration.
  void SetSteps(int count, const int* durations);
  int StepCount() const { return static_cast<int>(steps_.size()); }

 private:
  int StepDuration(int step) const;

  std::vector<int> steps_;
  uint32_t nextStepTime_ = 0;
};

}  // namespace sce
