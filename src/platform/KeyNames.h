#pragma once
// Names of the Windows virtual keys, as the headless input script and the
// player's key bindings write them: RETURN, ESCAPE, F1 .. F24, A .. Z, 0 .. 9,
// PRINTSCREEN, MINUS, KP_PLUS, ..., or a decimal number from 1 to 255.
#include <string>
#include <string_view>

namespace sce {

// The virtual-key number of a name (letter case aside); -1 when unknown.
int VirtualKeyFromName(std::string_view name);

// The usual name of a virtual key ("PRINTSCREEN", "F12", "A"), or its number
// as text when it has none.
std::string VirtualKeyName(int virtualKey);

}  // namespace sce
