#pragma once
// A small group of events sharing one lock, standing in for the platform's
// event objects: a thread can wait for any of several of them at once (the
// feeding loop waits for "segment played" or "stop"). Each bit is one event;
// auto-reset bits are cleared by the wait that sees them.
//
// For repeatable headless runs the group also knows whether the waiter is
// still busy with what it was woken for: a waiter counts as busy from the wait
// that consumed an auto-reset bit until its next wait (or Finish).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace audlib2 {

class Signals {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  explicit Signals(uint32_t autoResetMask = 0) : autoReset_(autoResetMask) {}
  Signals(const Signals&) = delete;
  Signals& operator=(const Signals&) = delete;

  void Set(uint32_t bits);
  void Reset(uint32_t bits);
  bool IsSet(uint32_t bits) const;
  // Waits until one of mask's bits is set and returns the set bits of mask
  // (auto-reset ones are cleared); 0 after timeoutMs.
  uint32_t Wait(uint32_t mask, uint32_t timeoutMs = kInfinite);
  // The waiter has nothing more to do with this group.
  void Finish();
  // Waits until none of mask's auto-reset bits is pending and the waiter is
  // not busy (or finished); false after timeoutMs.
  bool WaitQuiet(uint32_t mask, uint32_t timeoutMs);

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  uint32_t bits_ = 0;
  uint32_t autoReset_;
  bool busy_ = false;
  bool finished_ = false;
};

}  // namespace audlib2
