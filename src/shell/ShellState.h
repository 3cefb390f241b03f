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
  // While the program index is built an end leaves the system data unwritten:
  // half an index would be kept for good, as it is never built again.
  bool buildingIndex = false;
  std::string stats;  // the lines of --stats so far
  uint32_t buildSteps = 0;  // statements and index entries of the long builds, counted for pumping
};

}  // namespace sce
