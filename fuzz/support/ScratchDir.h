#pragma once
// A scratch directory of one fuzzing process: <temp>/<tag>_<pid>. Made on
// first use and removed when the process ends normally (libFuzzer leaves by
// exit() after -max_total_time or -runs); the folders of earlier processes
// that no longer exist (ended by a crash or a kill) are removed when the next
// one starts.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace sce::fuzz {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    const std::string prefix = tag + "_";
    for (const auto& e : fs::directory_iterator(temp, ec)) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      const std::string digits = name.substr(prefix.size());
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
      if (::kill(pid_t(std::stol(digits)), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    path_ = temp / (prefix + std::to_string(::getpid()));
    fs::create_directories(path_, ec);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sce::fuzz
