#pragma once
// What a test hands the engine (shell.probe) to see the calls that reach the
// page, message-window and save operations from the other subsystems. Each of
// those operations reports itself first thing through CEngine::ReportCall, a
// real definition as much as a do-nothing seam, so a caller that stops making
// a call fails a test even while the operation has no visible effect yet.
#include <initializer_list>

namespace sce {

class CallProbe {
 public:
  virtual ~CallProbe() = default;
  // operation: its name as declared in CEngine; args: its arguments as ints.
  virtual void Called(const char* operation, std::initializer_list<int> args) = 0;
};

}  // namespace sce
