#pragma once
// SIGTERM and SIGINT noted for the headless backend, which turns them into the
// quit message at its next message drain (the window backend gets the same
// from SDL). While an object exists the signals are caught; its end restores
// what was there before.
#include <csignal>

namespace sce {

class TerminationRequest {
 public:
  TerminationRequest();
  ~TerminationRequest();
  TerminationRequest(const TerminationRequest&) = delete;
  TerminationRequest& operator=(const TerminationRequest&) = delete;

  bool Requested() const;

 private:
  struct sigaction oldTerm_ {};
  struct sigaction oldInt_ {};
};

}  // namespace sce
