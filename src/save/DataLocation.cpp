#include "save/DataLocation.h"

#include "platform/Platform.h"

namespace sce {

std::string PlaceDataFolders(Platform& platform) {
  FileSystem& files = platform.Files();
  if (files.CanWriteIn(".")) return {};
  std::string home = FileSystem::UserDataHome();
  std::string name = files.CurrentDirectoryName();
  if (home.empty() || name.empty()) {
    platform.Diag().Note("the game directory is read-only and there is no user data folder: nothing can be saved");
    return {};
  }
  std::string dir = home + "/sce/" + name;
  if (!files.CreateDirectories(dir)) {
    platform.Diag().Note("the game directory is read-only and " + dir + " cannot be made: nothing can be saved");
    return {};
  }
  files.SetWriteOverlay(dir);
  platform.Diag().Note("data folders in " + dir + ": the game directory is read-only");
  return dir;
}

}  // namespace sce
