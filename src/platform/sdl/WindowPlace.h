#pragma once
// Where the window was and how large, per game, so that the next start opens
// it there again: a small TOML file (x, y, width, height).
#include <optional>
#include <string>

namespace sce {

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

// The file for one game directory, under $XDG_STATE_HOME/sce (~/.local/state/sce);
// empty when neither is set.
std::string WindowPlacePath(const std::string& gameDir);

// Nothing when the file is missing or does not hold four sane numbers.
std::optional<WindowPlace> LoadWindowPlace(const std::string& path);
// Written to a temporary file and renamed over the old one; false on failure.
bool SaveWindowPlace(const std::string& path, const WindowPlace& place);

}  // namespace sce
