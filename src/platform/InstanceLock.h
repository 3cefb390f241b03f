#pragma once
// The single-instance lock, taken per game directory so that tests on separate
// directories run side by side. An advisory lock on a file in the user's
// runtime directory, named after the game directory's real path; the kernel
// drops it when the process ends, however it ends.
#include <string>

namespace sce {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the lock for this game directory.
  bool Acquire(const std::string& gameDir);
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace sce
