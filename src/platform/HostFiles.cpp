/*
 * Carries out file and process calls through POSIX and std::filesystem and reports file failures
 * as false, an empty list or a null stream. The methods share no state, so they need no set order.
 * A stream from OpenRead belongs to the caller, who closes it.
 */
#include "platform/HostFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace sce {

bool HostFiles::Stat(const std::string& path, HostStat& out) {
  struct stat st;
  // Follows symbolic links, so a dangling link counts as nothing there; out stays untouched on
  // failure.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  out.isFile = S_ISREG(st.st_mode);
  out.isDirectory = S_ISDIR(st.st_mode);
  out.size = static_cast<int64_t>(st.st_size);
  out.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

std::vector<std::string> HostFiles::ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec))
    names.push_back(e.path().filename().string());
  return names;
}

FILE* HostFiles::OpenRead(const std::string& path) { return fopen(path.c_str(), "rb"); }

bool HostFiles::WriteDurable(const std::string& path, const void* data, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  bool ok = true;
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    // A signal can interrupt the call before any byte is written; the same bytes are then tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // A write may take fewer bytes than asked, so the loop goes on from the first unwritten one.
    p += n;
    size -= static_cast<size_t>(n);
  }
  // The call stands before "&& ok" so that it runs even after a failed write; the close below
  // likewise, which keeps the descriptor from leaking.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool HostFiles::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool HostFiles::Unlink(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool HostFiles::MakeDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a directory that already exists, so the result is judged
  // by what is at path afterwards.
  return !ec && std::filesystem::is_directory(path, ec);
}

bool HostFiles::CanWriteIn(const std::string& dir) { return ::access(dir.empty() ? "." : dir.c_str(), W_OK) == 0; }

bool HostFiles::ChangeDirectory(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

int HostFiles::ProcessId() { return static_cast<int>(::getpid()); }

// Signal 0 delivers nothing and just checks the target.
bool HostFiles::ProcessMayExist(int pid) { return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH; }

}  // namespace sce
