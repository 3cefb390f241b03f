#pragma once
// CAction: the record widgets and task end actions hand out.
//   kind 1: command `value` to the task with id `target`
//   kind 2: command `value` to the widget with id `target`
//   kind 4: script line `text` for the engine's line queue (target 0)
// Other kinds are ignored by every receiver.
#include <string>

namespace sce {

struct CAction {
  int kind = 0;
  int target = 0;
  int value = 0;
  std::string text;  // kind 4 (and any kind above 3): the owned script line

  static CAction ScriptLine(std::string line) { return CAction{4, 0, 0, std::move(line)}; }
};

}  // namespace sce
