#pragma once
// The names of the DRAW_ combine modes, by number.
#include <array>
#include <string_view>

namespace sce {

constexpr int kDrawModeCount = 34;
extern const std::array<const char*, kDrawModeCount> kDrawModeNames;
// Exact, case-sensitive lookup; -1 when the name is not a mode.
int FindDrawMode(std::string_view name);
// The name of a mode number, or null.
const char* DrawModeName(int mode);

}  // namespace sce
