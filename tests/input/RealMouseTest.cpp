// Dragging a bar's thumb with a real mouse: the SDL window on a private X
// server, the pointer and its left button driven by xdotool. Skipped when
// Xvfb or xdotool is not installed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "input/InputBar.h"
#include "platform/TextCodec.h"
#include "platform/sdl/SdlPlatform.h"
#include "shell/Engine.h"

#if defined(__SANITIZE_ADDRESS__)
#define SCE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCE_LEAK_CHECKED 1
#endif
#endif
#ifdef SCE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace sce::test {
namespace {

class XServer {
 public:
  bool Start() {
    if (!std::filesystem::exists("/usr/bin/Xvfb") || !std::filesystem::exists("/usr/bin/xdotool")) return false;
    for (int n = 200 + getpid() % 200; n < 700; n += 37) {
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      display_ = ":" + std::to_string(n);
      pid_ = fork();
      if (pid_ == 0) {
        execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(socket)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  ~XServer() { Stop(); }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(RealMouse, DragsTheThumbWithTheButtonHeld) {
  XServer x;
  if (!x.Start()) GTEST_SKIP() << "no Xvfb or xdotool";
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<Platform> platform;
  {
#ifdef SCE_LEAK_CHECKED
    // SDL's D-Bus connection and the X11 renderer's GL driver keep small
    // allocations for the life of the process; the driver is unloaded before
    // the leak check could name it. The engine's own allocations stay checked.
    __lsan::ScopedDisabler libraryAllocations;
#endif
    platform = CreateSdlPlatform(SdlOptions{});
    ASSERT_TRUE(platform);
    ASSERT_TRUE(platform->CreateMainWindow(Utf8ToSjis("input")));
  }
  auto* sdl = static_cast<SdlPlatform*>(platform.get());

  EngineOptions options;
  CEngine engine(*platform, options);
  engine.Create();
  engine.InputReset();
  CScreen& screen = *engine.gfx.screen;
  CLayer* thumbs[2];
  for (int i = 0; i < 2; ++i) {
    auto bmp = std::make_unique<CBmp>();
    ASSERT_TRUE(bmp->Create(20, 30));
    auto layer = std::make_unique<CLayer>();
    ASSERT_TRUE(layer->SetImage(std::move(bmp), 700, 100));
    thumbs[i] = screen.AddLayer(1500 + i, std::move(layer));
  }
  thumbs[1]->SetVisible(0);
  auto bar = std::make_unique<CInputBar>(&screen);
  bar->id = 100;
  bar->Setup(thumbs[0], thumbs[1], {700, 100, 720, 400}, 60);
  auto* b = static_cast<CInputBar*>(engine.input.list.Insert(std::move(bar)));

  int wx = 0, wy = 0;
  SDL_GetWindowPosition(sdl->Window(), &wx, &wy);
  auto frames = [&](int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      engine.InputUpdate();
      engine.ScreenFrame();
      engine.PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  auto xdo = [&](const std::string& args) {
    std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    frames(250);
  };
  auto move = [&](int px, int py) { xdo("mousemove " + std::to_string(wx + px) + " " + std::to_string(wy + py)); };

  frames(300);
  move(710, 110);
  EXPECT_EQ(b->state, 1);
  xdo("mousedown 1");
  move(710, 250);
  EXPECT_EQ(b->value, 31);
  EXPECT_EQ(thumbs[1]->Placement().top, 240);
  move(710, 590);  // past the far end, still inside the window
  EXPECT_EQ(b->value, 60);
  EXPECT_EQ(thumbs[1]->Placement().top, 370);
  xdo("mouseup 1");
  move(710, 300);  // released: no longer dragging
  EXPECT_EQ(b->value, 60);
  EXPECT_EQ(thumbs[0]->Placement().top, 370);
}

}  // namespace
}  // namespace sce::test
