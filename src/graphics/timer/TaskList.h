#pragma once
// CTaskList: the engine's list of running tasks (timers), in order of
// registration. Once per main-loop iteration Update walks it: finished timers
// run their end actions, released ones are deleted, and the result says
// whether any timer blocks the script.
//
// Ownership: timers are shared between the list and the combine that created
// them (std::shared_ptr). A combine never deletes its timers; when it goes it
// flags them for release and drops its reference. A timer that is in the list
// then lives until the list removes it (released and finished), and one that is
// in no list goes with the combine's reference. Each timer is therefore deleted
// exactly once, by whichever holder lets go last, and neither holder can be
// left with a dangling pointer.
#include <memory>
#include <string>
#include <vector>

#include "common/Action.h"
#include "graphics/timer/Timer.h"

namespace sce {

// Where the end actions that are not meant for timers go.
class TaskActionSink {
 public:
  virtual ~TaskActionSink() = default;
  virtual void WidgetAction(const CAction& action) = 0;  // kind 2
  virtual void ScriptLine(const std::string& line) = 0;  // kind 4
};

class CTaskList {
 public:
  CTaskList() = default;
  CTaskList(const CTaskList&) = delete;
  CTaskList& operator=(const CTaskList&) = delete;

  void Add(std::shared_ptr<CTimer> timer);
  int IndexOf(int id) const;
  int NextId() const;  // 0 for an empty list, else the largest id plus 1
  void RemoveAt(int index);
  void Clear();
  // Kind 1 only: applies the action code to the timer with the target id.
  // 1 when a timer was found, 0 otherwise.
  int ApplyAction(const CAction& action);
  // Lets every skippable timer from the paused count on jump to its end.
  void SkipFrom();
  // Holds the timers up to and including the one with this id, resumes the
  // rest; an unknown id or the first timer's resumes everything.
  void PauseUpTo(int id);

  // The per-iteration walk; true while any timer in the list blocks.
  bool Update(TaskActionSink* sink);

  int Count() const { return static_cast<int>(timers_.size()); }
  CTimer* At(int index) const;
  CTimer* Find(int id) const;
  int PausedCount() const { return pausedCount_; }

 private:
  std::vector<std::shared_ptr<CTimer>> timers_;
  int pausedCount_ = 0;
};

}  // namespace sce
