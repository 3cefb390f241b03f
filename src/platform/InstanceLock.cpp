#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace sce {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::Acquire(const std::string& gameDir) {
  std::error_code ec;
  std::string real = std::filesystem::weakly_canonical(std::filesystem::absolute(gameDir, ec), ec).string();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = (runtime && *runtime && std::filesystem::is_directory(runtime, ec)) ? runtime : "/tmp";
  char name[64];
  snprintf(name, sizeof name, "/sce-%016zx.lock", std::hash<std::string>{}(real));
  path_ = dir + name;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return true;  // no place for a lock: do not refuse to run
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

}  // namespace sce
