#pragma once
// What the command line asks of the engine (the original took none; without
// options the game directory is the current directory).
#include <string>

#include "shell/KeyBindings.h"

namespace sce {

struct EngineOptions {
  std::string gameDir = ".";
  bool headless = false;
  bool fullscreen = false;
  bool verbose = false;
  int scale = 0;  // 0: fit the window; N: integer scale N
  bool selfVoicing = false;  // the player's setting; V turns it on and off in play
  std::string dumpVarsPath;  // --dump-vars: written when the run ends
  std::string statsPath;     // --stats: a line of counts at each title
  // From the player's settings (shell/UserSettings.h).
  KeyBindings keys;
  bool limitFlashes = false;  // Flash as a soft fade, Shake with a small amplitude
  double textScale = 1.0;     // the message text's size
  std::string translationPath;  // --translation: this table instead of the game folder's translation/*.tsv
};

}  // namespace sce
