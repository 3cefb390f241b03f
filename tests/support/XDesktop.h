#pragma once
// A desktop for tests of the real window: a virtual X server on a display it
// picks itself (so that runs in parallel do not collide), a window manager,
// the game binary on a small fixture game, and the X tools that drive them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "support/TestSupport.h"

namespace sce::xtest {

using namespace std::chrono_literals;

inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Starts a program found on PATH; its output goes to /dev/null unless a pipe
// for standard output is given.
inline pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1, int keepFd = -1) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(stdoutFd >= 0 ? stdoutFd : null, 1);
    dup2(null, 2);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keepFd) ::close(fd);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Runs a program to its end; its standard output, or nothing when it failed.
inline std::optional<std::string> Output(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t pid = Spawn(args, fds[1]);
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

inline bool Succeeds(const std::vector<std::string>& args) { return Output(args).has_value(); }

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// Kills what it started, in reverse order, whatever the test's outcome.
class Processes {
 public:
  ~Processes() {
    for (auto it = pids_.rbegin(); it != pids_.rend(); ++it) {
      if (*it <= 0) continue;
      kill(*it, SIGKILL);
      waitpid(*it, nullptr, 0);
    }
  }
  void Add(pid_t pid) { pids_.push_back(pid); }
  // Forgets a process that has already been reaped.
  void Reaped(pid_t pid) {
    for (auto& p : pids_)
      if (p == pid) p = 0;
  }

 private:
  std::vector<pid_t> pids_;
};

// A virtual X server of 1280 x 1024 on a free display.
inline bool StartXServer(Processes& procs, std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                    -1, fds[1]);
  ::close(fds[1]);
  procs.Add(pid);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return false;
  display = ":" + number;
  return true;
}

// The X server and a window manager, with DISPLAY pointing at them. An empty
// string when all is well, otherwise what went wrong.
inline std::string StartDesktop(Processes& procs) {
  std::string display;
  if (!StartXServer(procs, display)) return "Xvfb did not start";
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  // A window manager that loses a race with the new server's start-up exits
  // at once; it gets a second chance.
  for (int attempt = 0; attempt < 2; ++attempt) {
    pid_t wm = Spawn({"openbox", "--sm-disable"});
    procs.Add(wm);
    bool exited = false;
    if (WaitFor([&] {
          exited = exited || waitpid(wm, nullptr, WNOHANG) == wm;
          return exited || Succeeds({"wmctrl", "-m"});
        }) &&
        !exited)
      return {};
    if (exited) procs.Reaped(wm);
  }
  return "the window manager did not start";
}

// The X tools the real-window tests drive, the game binary and then a
// desktop started in procs. An empty string when all is well, otherwise what
// is missing or went wrong.
inline std::string PrepareDesktop(Processes& procs) {
  for (const char* tool : {"openbox", "wmctrl", "xdotool", "import"})
    if (FindProgram(tool).empty()) return std::string(tool) + " is missing: run tools/install-deps";
  if (::access(test::SceBinary().c_str(), X_OK) != 0) return test::SceBinary() + " is not built";
  return StartDesktop(procs);
}

}  // namespace sce::xtest

// The start of a real-window test: skipped where Xvfb is not installed,
// failed when a tool is missing, otherwise `procs` holds a running desktop
// (ended with the test).
#define SCE_DESKTOP_OR_SKIP(procs)                                                      \
  if (::sce::xtest::FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed"; \
  ::sce::xtest::Processes procs;                                                        \
  if (std::string why_ = ::sce::xtest::PrepareDesktop(procs); !why_.empty()) FAIL() << why_

namespace sce::xtest {

// A game in dir/game whose title function has the given body, with the black
// background every game starts on. False when the picture cannot be written.
inline bool WriteFixtureGame(const test::TempDir& dir, const std::string& titleBody) {
  test::WriteText(dir / "game/system.sce", "SetSysParam(\"$sys_scriptfolder\", \"./sce\");\n");
  test::WriteText(dir / "game/sce/start.sce", "Title()\n{\n" + titleBody + "}\n");
  std::filesystem::create_directories(dir / "game/gfb/bg");
  CGfb black;
  if (!black.Create(800, 600)) return false;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) black.SetPixel(x, y, 0xFF000000u);
  FileSystem fs;
  return black.Save(fs, dir / "game/gfb/bg/black.gfb") == 1;
}

// The id of the game's window, once it is shown; empty after 20 s without.
inline std::string WaitForGameWindow() {
  auto found = Output({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^sce$"});
  if (!found || found->empty()) return {};
  return found->substr(0, found->find('\n'));
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, top-down
  uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

// The window's content as the X server has it, through the screenshot tool.
inline std::optional<Image> CaptureWindow(const std::string& window, const std::string& path) {
  if (!Succeeds({"import", "-window", window, "-depth", "8", "ppm:" + path})) return std::nullopt;
  std::string data = test::ReadText(path);
  // Binary PPM: "P6", width, height, maximum value, one whitespace, pixels.
  std::istringstream in(data);
  std::string magic;
  int maxValue = 0;
  Image img;
  in >> magic >> img.width >> img.height >> maxValue;
  if (magic != "P6" || maxValue != 255 || img.width <= 0 || img.height <= 0) return std::nullopt;
  size_t offset = size_t(in.tellg()) + 1;
  if (data.size() < offset + size_t(img.width) * img.height * 3) return std::nullopt;
  img.rgb.resize(size_t(img.width) * img.height);
  for (size_t i = 0; i < img.rgb.size(); ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(data.data() + offset + i * 3);
    img.rgb[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  return img;
}

}  // namespace sce::xtest
