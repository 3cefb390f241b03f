/*
 * Tells whether effects are suppressed, by a system variable or while skipping.
 */
#include "graphics/actions/EffectSettings.h"

#include <cstdlib>

#include "shell/Engine.h"

namespace sce {

bool EffectsOff(CEngine& e) {
  const char* dispeff = e.GetSysString("$sys_dispeff");
  // Null leaves effects on; text without a leading number reads as 0, so off.
  return dispeff && std::atoi(dispeff) == 0;
}

bool CEngine::EffectsQuiet() { return EffectsOff(*this) || Skipping(); }

}  // namespace sce
