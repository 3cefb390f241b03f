#pragma once
// The single-instance lock, taken per game directory so that tests on separate
// directories run side by side. An advisory lock on a file named after the game
// directory's real path, in the user's runtime directory or else in a folder of
// the user's own under the temporary directory. The kernel drops the lock when
// the process ends, however it ends; an orderly end also removes the file.
#include <string>

namespace sce {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another process holds the lock for this game directory. True
  // also when no safe place for a lock exists: the game runs, and Problem says why.
  bool Acquire(const std::string& gameDir);
  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }

 private:
  static std::string Folder(std::string& problem);

  int fd_ = -1;
  std::string path_;
  std::string problem_;
};

}  // namespace sce
