#pragma once
// Helpers for tests that run the real binaries on small fixture games.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sce::test {

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("sce_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return (path_ / rel).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string BinaryDir() {
  const char* d = std::getenv("SCE_BINARY_DIR");
#ifdef SCE_BINARY_DIR_PATH
  if (!d) d = SCE_BINARY_DIR_PATH;
#endif
  return d ? d : ".";
}

inline std::string SourceDir() {
#ifdef SCE_SOURCE_DIR_PATH
  return SCE_SOURCE_DIR_PATH;
#else
  const char* d = std::getenv("SCE_SOURCE_DIR");
  return d ? d : ".";
#endif
}

inline std::string SceBinary() { return BinaryDir() + "/sce"; }
inline std::string ScetoolBinary() { return BinaryDir() + "/scetool"; }

struct RunResult {
  int exitCode = -1;
  std::string stderrText;
};

// Runs a program with arguments (no shell) and returns its exit code and
// standard error. With limitSeconds > 0 it is killed when it has not ended
// after that much real time (exit code -1 then): for runs that used to hang.
inline RunResult RunProgramWithin(const std::vector<std::string>& args, int limitSeconds) {
  RunResult r;
  std::string errPath = std::filesystem::temp_directory_path() / ("sce_stderr_" + std::to_string(::getpid()) + "_" +
                                                                   std::to_string(std::rand()));
  pid_t pid = fork();
  if (pid == 0) {
    FILE* err = fopen(errPath.c_str(), "wb");
    if (err) dup2(fileno(err), 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (limitSeconds <= 0) {
    waitpid(pid, &status, 0);
  } else {
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
      if (waited >= limitSeconds * 20) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        r.stderrText = ReadText(errPath);
        std::filesystem::remove(errPath);
        return r;
      }
      usleep(50000);
    }
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.stderrText = ReadText(errPath);
  std::filesystem::remove(errPath);
  return r;
}

// Runs a program to its end.
inline RunResult RunProgram(const std::vector<std::string>& args) { return RunProgramWithin(args, 0); }

// Runs the asset tool with the arguments.
inline RunResult RunScetool(std::vector<std::string> args) {
  args.insert(args.begin(), ScetoolBinary());
  return RunProgram(args);
}

// Starts a program in the background; returns its pid.
inline pid_t Start(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

}  // namespace sce::test
