// The real window on a virtual X server with a window manager: the binary
// opens its 800 x 600 window, takes a click and a key (F4 switches to full
// screen, letterboxed), and the window manager's close request brings up the
// quit question, answered once No with the keyboard and then Yes with the
// mouse, after which the process ends with exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using namespace std::chrono_literals;

std::string FindProgram(const std::string& name) {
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
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1, int keepFd = -1) {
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
std::optional<std::string> Output(const std::vector<std::string>& args) {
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

bool Succeeds(const std::vector<std::string>& args) { return Output(args).has_value(); }

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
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

// A virtual X server on a display it picks itself, so that runs in parallel
// do not collide.
bool StartXServer(Processes& procs, std::string& display) {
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

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, top-down
  uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

// The window's content as the X server has it, through the screenshot tool.
std::optional<Image> CaptureWindow(const std::string& window, const std::string& path) {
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

bool AllBlack(const Image& img) {
  return std::all_of(img.rgb.begin(), img.rgb.end(), [](uint32_t v) { return v == 0; });
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

Box BoundsOf(const Image& img, uint32_t colour, Box within) {
  Box b{within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; ++y) {
    for (int x = within.left; x < within.right; ++x) {
      if (img.At(x, y) != colour) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x + 1);
      b.bottom = std::max(b.bottom, y + 1);
    }
  }
  return b;
}

// The quit question's buttons in a capture: "No" is the only area in the
// plain button grey; "Yes", focused, is the bright area on the same rows to
// its left.
bool FindQuestionButtons(const Image& img, Box& yes, Box& no) {
  no = BoundsOf(img, 0xDDDDDD, {0, 0, img.width, img.height});
  if (no.Empty() || no.right - no.left < 20 || no.bottom - no.top < 10) return false;
  yes = BoundsOf(img, 0xFFFFFF, {0, no.top, no.left, no.bottom});
  return !yes.Empty();
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

TEST(SdlWindowSmoke, RealWindowTakesInputAndClosesThroughTheQuitQuestion) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  for (const char* tool : {"openbox", "wmctrl", "xdotool", "import"})
    ASSERT_FALSE(FindProgram(tool).empty()) << tool << " is missing: run tools/install-deps";

  Processes procs;
  std::string display;
  ASSERT_TRUE(StartXServer(procs, display)) << "Xvfb did not start";
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  procs.Add(Spawn({"openbox", "--sm-disable"}));
  ASSERT_TRUE(WaitFor([] { return Succeeds({"wmctrl", "-m"}); })) << "the window manager did not start";

  test::TempDir dir("sdl_smoke");
  // A game that waits for the player forever: a black window.
  test::WriteText(dir / "game/system.sce", "SetSysParam(\"$sys_scriptfolder\", \"./sce\");\n");
  test::WriteText(dir / "game/sce/start.sce", "Title()\n{\n\tSetPageHook();\n}\n");
  // The background every game starts on.
  std::filesystem::create_directories(dir / "game/gfb/bg");
  CGfb black;
  ASSERT_TRUE(black.Create(800, 600));
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) black.SetPixel(x, y, 0xFF000000u);
  FileSystem fs;
  ASSERT_EQ(black.Save(fs, dir / "game/gfb/bg/black.gfb"), 1);
  const std::string log = dir / "log.txt", shot = dir / "shot.ppm";
  pid_t sce = Spawn({test::SceBinary(), "--game", dir / "game", "--log", log});
  procs.Add(sce);

  auto found = Output({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^sce$"});
  ASSERT_TRUE(found && !found->empty()) << "no window titled sce appeared";
  const std::string window = found->substr(0, found->find('\n'));

  std::optional<Image> img;
  ASSERT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && AllBlack(*img); }));
  EXPECT_EQ(img->width, 800);
  EXPECT_EQ(img->height, 600);

  // A click, then F4: full screen over the whole 1280 x 1024 screen, still black.
  ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", window, "400", "300", "click", "1"}));
  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "F4"}));
  EXPECT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && img->width == 1280 && AllBlack(*img); }))
      << "F4 did not switch to a black full screen";
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1280);
  EXPECT_EQ(img->height, 1024);

  const std::string question = "box\t終了\tゲームを終了しますか？\t";
  Box yes, no;
  auto boxShown = [&] { return (img = CaptureWindow(window, shot)) && FindQuestionButtons(*img, yes, no); };

  // The window manager's close request asks; Escape answers No and the game goes on.
  ASSERT_TRUE(Succeeds({"wmctrl", "-i", "-c", window}));
  ASSERT_TRUE(WaitFor(boxShown)) << "no quit question appeared";
  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "Escape"}));
  EXPECT_TRUE(WaitFor([&] { return test::ReadText(log).find(question + "no\n") != std::string::npos; }))
      << test::ReadText(log);
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Running(sce)) << "answering No must keep the game running";

  // Asked again and answered Yes with the mouse: the process ends with 0.
  ASSERT_TRUE(Succeeds({"wmctrl", "-i", "-c", window}));
  ASSERT_TRUE(WaitFor(boxShown)) << "no quit question appeared the second time";
  std::string cx = std::to_string((yes.left + yes.right) / 2), cy = std::to_string((yes.top + yes.bottom) / 2);
  ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", window, cx, cy, "click", "1"}));
  int status = -1;
  bool ended = WaitFor([&] { return waitpid(sce, &status, WNOHANG) == sce; });
  ASSERT_TRUE(ended) << "the game did not end after Yes";
  procs.Reaped(sce);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_NE(test::ReadText(log).find(question + "yes\n"), std::string::npos) << test::ReadText(log);
}

}  // namespace
}  // namespace sce
