#include "platform/headless/TerminationRequest.h"

namespace sce {

namespace {
// A signal handler can only reach static storage; it is written by the
// handler and read at each message drain.
volatile std::sig_atomic_t gTerminationRequested = 0;

void OnTermination(int) { gTerminationRequested = 1; }
}  // namespace

TerminationRequest::TerminationRequest() {
  gTerminationRequested = 0;
  struct sigaction sa {};
  sa.sa_handler = OnTermination;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, &oldTerm_);
  sigaction(SIGINT, &sa, &oldInt_);
}

TerminationRequest::~TerminationRequest() {
  sigaction(SIGTERM, &oldTerm_, nullptr);
  sigaction(SIGINT, &oldInt_, nullptr);
}

bool TerminationRequest::Requested() const { return gTerminationRequested != 0; }

}  // namespace sce
