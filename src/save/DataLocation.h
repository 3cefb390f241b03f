#pragma once
// Where the data files (saves, system data, initial globals, read flags) are
// written: in the game directory when it can be written, so existing saves
// are found; otherwise under $XDG_DATA_HOME/sce/<game folder name>.
#include <string>

namespace sce {

class Platform;

// Called once the game directory is the current directory. Returns the folder
// the data goes to instead, or an empty text when it stays in the game directory.
std::string PlaceDataFolders(Platform& platform);

}  // namespace sce
