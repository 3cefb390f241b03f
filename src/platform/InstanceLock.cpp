#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace sce {

namespace {

bool PrivateFolder(const std::string& dir) {
  struct stat st;
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // Removed while still held: a process that opened it meanwhile finds its
  // lock on a file no longer at the path and takes the new one (Acquire).
  ::unlink(path_.c_str());
  ::close(fd_);
}

std::string InstanceLock::Folder(std::string& problem) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && PrivateFolder(runtime)) return runtime;
  // Without a runtime directory: a folder of this user's own in the temporary
  // directory. A name there can be taken by anyone first, so the folder is
  // used only when it belongs to this user and nobody else may enter it.
  std::error_code ec;
  std::string dir = (std::filesystem::temp_directory_path(ec) / ("sce-" + std::to_string(::getuid()))).string();
  if (ec) dir = "/tmp/sce-" + std::to_string(::getuid());
  ::mkdir(dir.c_str(), 0700);
  if (PrivateFolder(dir)) return dir;
  problem = dir + " is not a folder of this user's alone (mode 0700): running without the single-instance lock";
  return "";
}

bool InstanceLock::Acquire(const std::string& gameDir) {
  std::error_code ec;
  std::string real = std::filesystem::weakly_canonical(std::filesystem::absolute(gameDir, ec), ec).string();
  std::string dir = Folder(problem_);
  if (dir.empty()) return true;  // no safe place for a lock: do not refuse to run
  char name[64];
  snprintf(name, sizeof name, "/sce-%016zx.lock", std::hash<std::string>{}(real));
  path_ = dir + name;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      problem_ = "cannot create the lock file " + path_ + ": running without the single-instance lock";
      return true;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    // The previous holder removes the file as it ends; a lock on the removed
    // file guards nothing, so the file now at the path is tried again.
    struct stat held, current;
    if (::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
        held.st_ino == current.st_ino)
      return true;
    ::close(fd_);
    fd_ = -1;
  }
  problem_ = "the lock file " + path_ + " keeps changing: running without the single-instance lock";
  return true;
}

}  // namespace sce
