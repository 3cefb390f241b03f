#pragma once
// Where the player's screenshot key writes: $XDG_PICTURES_DIR/sce/, else the
// pictures folder named in the desktop's user-dirs.dirs, else ~/Pictures/sce/.
#include <string>
#include <string_view>

namespace sce {

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file: a line
// XDG_PICTURES_DIR="$HOME/..." or ="/absolute/..."; empty when the file names
// none, or names it in another form (the file's own rules allow only these).
std::string PicturesDirFromUserDirs(std::string_view text, const std::string& home);

// The folder for screenshots (ending in "/sce"), from the environment and the
// user-dirs.dirs file; empty when neither XDG_PICTURES_DIR nor HOME is set.
std::string ScreenshotFolder();

// A file name in folder that is not taken yet: stem.png, else stem-2.png, ...
std::string FreeScreenshotPath(const std::string& folder, const std::string& stem);

}  // namespace sce
