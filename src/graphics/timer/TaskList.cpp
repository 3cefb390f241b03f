/*
 * Keeps timers in registration order, finds them by id and steps them once per Update. The walk
 * reads each timer, which may finish it, then runs its end actions: commands to timers go through
 * ApplyAction, the other kinds to the sink. Actions may therefore change the list while it is
 * being walked.
 */
#include "graphics/timer/TaskList.h"

#include <algorithm>

namespace sce {

void CTaskList::Add(std::shared_ptr<CTimer> timer) {
  if (timer) timers_.push_back(std::move(timer));
}

int CTaskList::IndexOf(int id) const {
  for (int i = 0; i < Count(); ++i)
    if (timers_[i]->Id() == id) return i;
  return -1;
}

// The maximum starts from the first id rather than 0, so negative ids work too: -5 and -3 give -2.
int CTaskList::NextId() const {
  if (timers_.empty()) return 0;
  int top = timers_[0]->Id();
  for (const auto& t : timers_) top = std::max(top, t->Id());
  return top + 1;
}

void CTaskList::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return;
  if (pausedCount_ >= index && pausedCount_ != 0) --pausedCount_;
  timers_.erase(timers_.begin() + index);
}

void CTaskList::Clear() {
  timers_.clear();
  pausedCount_ = 0;
}

CTimer* CTaskList::At(int index) const { return index >= 0 && index < Count() ? timers_[index].get() : nullptr; }

CTimer* CTaskList::Find(int id) const { return At(IndexOf(id)); }

int CTaskList::ApplyAction(const CAction& action) {
  if (action.kind != 1) return 0;
  CTimer* t = Find(action.target);
  if (!t) return 0;
  switch (action.value) {
    case task::kRelease:
      t->SetRelease(1);
      break;
    case task::kRestart:
      t->StartNow();
      break;
    case task::kPingPong:
      t->Reverse(!t->IsReversed());
      t->StartNow();
      break;
    case task::kReset:
      t->Reset();
      break;
    case task::kUnblock:
      t->SetBlocking(0);
      break;
    default:
      break;
  }
  return 1;
}

void CTaskList::SkipFrom() {
  for (int i = std::max(pausedCount_, 0); i < Count(); ++i)
    if (timers_[i]->IsSkippable()) timers_[i]->Skip();
}

// With the id at index 2 of five timers, 0 to 2 are held, 3 and 4 resume, and the paused count
// becomes 3, which is where SkipFrom begins.
void CTaskList::PauseUpTo(int id) {
  int i = IndexOf(id);
  if (i > 0) {
    pausedCount_ = i + 1;
    for (int k = 0; k < Count(); ++k) {
      if (k <= i)
        timers_[k]->Pause();
      else
        timers_[k]->Resume();
    }
  } else {
    for (auto& t : timers_) t->Resume();
    pausedCount_ = 0;
  }
}

bool CTaskList::Update(TaskActionSink* sink) {
  bool blocking = false;
  // Walked backwards so that removing the timer at i does not shift the ones still to be visited.
  for (int i = Count() - 1; i >= 0; --i) {
    if (i >= Count()) continue;  // an action shortened the list under us
    // Held for the walk: an action may not take the timer away from us.
    std::shared_ptr<CTimer> t = timers_[i];
    // Read before IsFinished, which may finish the timer and clear its blocking flag; a timer that
    // ends in this walk still blocks for this one.
    bool b = t->IsBlocking() != 0;
    if (t->IsFinished()) {
      if (!t->HasFired()) {
        for (int k = 0; k < t->ActionCount(); ++k) {
          CAction a = *t->ActionAt(k);  // a copy: the action may change the list it lives in
          // Marked before the action runs, because a restart or reset aimed at this same timer
          // clears the mark again; marking it afterwards would suppress its actions at the next
          // finish.
          t->SetFired(1);
          ApplyAction(a);
          if (sink && a.kind == 2) sink->WidgetAction(a);
          if (sink && a.kind == 4) sink->ScriptLine(a.text);
        }
      }
      // Tested after the actions, so a timer that releases itself goes in the same walk.
      if (t->IsReleased()) {
        // Actions run above may have added or removed timers; remove this one where it now is.
        if (i >= Count() || timers_[i] != t) {
          auto it = std::find(timers_.begin(), timers_.end(), t);
          if (it != timers_.end()) RemoveAt(int(it - timers_.begin()));
        } else {
          RemoveAt(i);
        }
      }
    }
    blocking = blocking || b;
  }
  return blocking;
}

}  // namespace sce
