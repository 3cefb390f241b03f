#pragma once
// The headless input script: timed events, one per line, '#' starts a comment.
//   at MS move X Y | down X Y | up X Y | click X Y | rclick | key NAME
//   at MS wheel +1|-1 | ctrl down|up | screenshot PATH.png | dumpvars PATH | quit
//   at MS crash SEGV|ABRT|BUS|FPE|ILL   (raises the signal: a test of the crash log)
//   answer yes|no     (queued answers to yes/no questions, default yes)
//   text UTF8         (queued answers to text dialogs)
//   face NAME         (answer to the font dialog)
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyNames.h"

namespace sce {

struct ScriptedEvent {
  enum class Kind { Move, Down, Up, Click, RClick, Key, Wheel, CtrlDown, CtrlUp, Screenshot, DumpVars, Quit, Crash };
  uint32_t atMs = 0;
  Kind kind = Kind::Move;
  int x = 0, y = 0;
  int value = 0;     // key code, wheel direction, signal number
  std::string path;  // screenshot, dumpvars
  int line = 0;
};

struct InputScript {
  std::vector<ScriptedEvent> events;  // in file order; stable-sorted by time
  std::deque<bool> answers;           // yes = true
  std::deque<std::string> texts;      // UTF-8
  std::deque<std::string> faces;

  // Parses the text; on error returns nothing and sets error to "LINE: reason".
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
};

}  // namespace sce
