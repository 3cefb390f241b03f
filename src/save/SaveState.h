#pragma once
// State the save subsystem keeps inside the engine.
#include <array>

#include "script/ScriptState.h"
#include "script/VarList.h"

namespace sce {

struct SaveState {
  // The scene-start snapshot: a copy of the script scopes taken at a scene
  // start; it exists while its scope 0 holds variables.
  std::array<CVarList, kLevels> snapshot;
};

}  // namespace sce
