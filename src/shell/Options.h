#pragma once
// What the command line asks of the engine (the original took none; without
// options the game directory is the current directory).
#include <string>

namespace sce {

struct EngineOptions {
  std::string gameDir = ".";
  bool headless = false;
  bool fullscreen = false;
  bool verbose = false;
  int scale = 0;  // 0: fit the window; N: integer scale N
  std::string dumpVarsPath;  // --dump-vars: written when the run ends
};

}  // namespace sce
