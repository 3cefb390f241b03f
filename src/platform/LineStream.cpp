#include "platform/LineStream.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sce {

LineStream::~LineStream() { Close(); }

void LineStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LineStream::Open(const std::string& path) {
  Close();
  // A reader that leaves must end the stream, not the game: a write to a
  // pipe without a reader fails with EPIPE instead of raising SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  struct stat st {};
  const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  const int flags = O_WRONLY | O_CLOEXEC | (fifo ? 0 : O_CREAT | O_TRUNC);
  do {
    fd_ = ::open(path.c_str(), flags, 0644);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    error_ = std::strerror(EISDIR);
    Close();
    return false;
  }
  return true;
}

bool LineStream::WriteLine(std::string_view line) {
  if (fd_ < 0) return false;
  std::string whole(line);
  whole.push_back('\n');
  size_t done = 0;
  while (done < whole.size()) {
    ssize_t n = ::write(fd_, whole.data() + done, whole.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = std::strerror(n < 0 ? errno : EIO);
      Close();
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace sce
