#pragma once
// State the shell (the main loop) keeps inside the engine.
#include <cstdint>
#include <deque>
#include <string>

namespace sce {

struct ShellState {
  std::deque<std::string> lineQueue;  // pending script lines, first in first out
  bool gameEnded = false;             // the game loop returns to the title after this iteration
  uint32_t startTick = 0;             // the tick count when the engine was made
};

}  // namespace sce
