#pragma once
// Libraries below SDL (ALSA above all, and the video drivers probed in turn)
// print pages of their own errors when a machine has no sound card or no
// display; the player gets one line of ours instead. Kept in verbose mode,
// where those lines help to find out why.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sce {

class QuietStderr {
 public:
  explicit QuietStderr(bool keep) {
    if (keep) return;
    fflush(stderr);
    saved_ = ::dup(2);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || ::dup2(null, 2) < 0) Restore();
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() { Restore(); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  void Restore() {
    if (saved_ < 0) return;
    fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }

 private:
  int saved_ = -1;
};

}  // namespace sce
