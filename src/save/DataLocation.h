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
// Removes the temporary files ("<file>.tmp<process id>") that writes cut short
// by a crash left in the data folders. Called once this process holds the
// game directory's lock, so no other instance is writing there.
void RemoveLeftoverTemporaries(Platform& platform);

}  // namespace sce
