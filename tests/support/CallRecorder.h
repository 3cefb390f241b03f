#pragma once
// Watches an engine's calls into the page, message-window and save operations
// (shell/CallProbe.h) as texts such as "SetPage(3,1)", in order.
#include <string>
#include <vector>

#include "shell/Engine.h"

namespace sce::test {

class CallRecorder final : public CallProbe {
 public:
  explicit CallRecorder(CEngine& engine) : engine_(engine) { engine_.shell.probe = this; }
  ~CallRecorder() override { engine_.shell.probe = nullptr; }
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

  void Called(const char* operation, std::initializer_list<int> args) override {
    std::string call = std::string(operation) + "(";
    for (const int* a = args.begin(); a != args.end(); ++a) call += (a == args.begin() ? "" : ",") + std::to_string(*a);
    calls.push_back(call + ")");
  }

  std::vector<std::string> calls;

 private:
  CEngine& engine_;
};

}  // namespace sce::test
