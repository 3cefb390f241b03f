#pragma once
// The player's settings that shorten or switch off screen effects.
namespace sce {

class CEngine;

// $sys_dispeff is 0. A game that never set it gets its effects.
bool EffectsOff(CEngine& e);

}  // namespace sce
