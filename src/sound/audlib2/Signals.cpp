/*
 * Implements the event bits with one mutex and one condition variable, on which both Wait and
 * WaitQuiet sleep, so Set, Reset and Finish wake every sleeper to test its own condition again.
 */
#include "sound/audlib2/Signals.h"

namespace audlib2 {

void Signals::Set(uint32_t bits) {
  {
    std::lock_guard lock(mutex_);
    bits_ |= bits;
  }
  cv_.notify_all();
}

void Signals::Reset(uint32_t bits) {
  {
    std::lock_guard lock(mutex_);
    bits_ &= ~bits;
  }
  // Clearing a pending auto-reset bit can be what WaitQuiet is waiting for.
  cv_.notify_all();
}

bool Signals::IsSet(uint32_t bits) const {
  std::lock_guard lock(mutex_);
  return (bits_ & bits) != 0;
}

uint32_t Signals::Wait(uint32_t mask, uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  if (busy_) {
    busy_ = false;
    cv_.notify_all();
  }
  auto ready = [&] { return (bits_ & mask) != 0; };
  if (timeoutMs == kInfinite) {
    cv_.wait(lock, ready);
  } else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
    return 0;
  }
  uint32_t got = bits_ & mask;
  uint32_t consumed = got & autoReset_;
  bits_ &= ~consumed;
  // Set under the same lock that clears the bits, so WaitQuiet cannot mistake the gap between
  // taking an event and handling it for quiet.
  if (consumed) busy_ = true;
  return got;
}

void Signals::Finish() {
  {
    std::lock_guard lock(mutex_);
    busy_ = false;
    finished_ = true;
  }
  cv_.notify_all();
}

bool Signals::WaitQuiet(uint32_t mask, uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return finished_ || (!busy_ && (bits_ & mask & autoReset_) == 0); });
}

}  // namespace audlib2
