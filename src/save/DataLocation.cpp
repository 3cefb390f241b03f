/*
 * Decides whether data files stay in the game directory or go to a folder under the user's data
 * home, and clears temporary files left by earlier processes. The redirection takes effect through
 * the file system's write overlay, set only after the target folder exists.
 */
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

void RemoveLeftoverTemporaries(Platform& platform) {
  FileSystem& files = platform.Files();
  const std::string own = ".tmp" + std::to_string(files.Host().ProcessId());
  for (const char* dir : {"./dat", "./dat_c"}) {
    for (const std::string& name : files.List(dir)) {
      size_t at = name.rfind(".tmp");
      // A name needs something before ".tmp" and digits after it: "a.sav.tmp12" qualifies, while
      // ".tmp12", "a.tmp" and "a.tmp12b" are kept.
      if (at == std::string::npos || at == 0 || at + 4 == name.size()) continue;
      if (name.find_first_not_of("0123456789", at + 4) != std::string::npos) continue;
      // A file carrying this process's own id may belong to a write still under way, so it stays.
      if (name.compare(at, std::string::npos, own) == 0) continue;
      // A write that was cut short by a crash; the file it was to replace is whole.
      if (files.Remove(std::string(dir) + "/" + name)) platform.Diag().Note("removed the leftover " + name);
    }
  }
}

}  // namespace sce
