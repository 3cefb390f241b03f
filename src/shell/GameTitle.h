#pragma once
// The window's title: `title` in the game's sce.toml, "sce" without one.
#include <string>

namespace sce {

class Platform;

// The title in Shift-JIS, as every engine string; a malformed sce.toml or a
// title of another type is reported once on the diagnostics and the default is used.
std::string GameTitleSjis(Platform& platform);

}  // namespace sce
