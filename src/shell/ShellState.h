#pragma once
// State the shell (the main loop) keeps inside the engine.
#include <cstdint>
#include <deque>
#include <string>

#include "shell/CallProbe.h"

namespace sce {

struct ShellState {
  std::deque<std::string> lineQueue;  // pending script lines, first in first out
  bool gameEnded = false;
  bool gameWaited = false;
  int errorBoxesAtStart =
      0;  // error boxes shown before this game's script began (the reset's own)  // the script of this game waited for
          // a task or widget at least once             // the game loop returns to the title after this iteration
  uint32_t startTick = 0;         // the tick count when the engine was made
  CallProbe* probe = nullptr;     // a test watching the page, message and save operations
  bool playClockStarted = false;  // $sys_starttime holds this run's start (set after the first-start work)
};

}  // namespace sce
