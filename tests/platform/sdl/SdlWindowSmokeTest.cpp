// The real window on a virtual X server with a window manager: the binary
// opens its 800 x 600 window, takes a click and a key (F4 switches to full
// screen, letterboxed, and back), and the window manager's close request
// brings up the quit question, answered once No with the keyboard and then
// Yes with the mouse on the scaled picture, after which the process ends
// with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/sdl/SdlPlatform.h"
#include "support/XDesktop.h"

namespace sce::xtest {
namespace {

bool AllBlack(const Image& img) {
  return std::all_of(img.rgb.begin(), img.rgb.end(), [](uint32_t v) { return v == 0; });
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// The bounds of the runs of at least minRun pixels of one colour: the flat
// inside of an area, whatever a smoothing scaler made of its edges.
Box BoundsOf(const Image& img, uint32_t colour, Box within, int minRun = 1) {
  Box b{within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; ++y) {
    for (int x = within.left; x < within.right;) {
      int end = x;
      while (end < within.right && img.At(end, y) == colour) ++end;
      if (end - x >= minRun) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, end);
        b.bottom = std::max(b.bottom, y + 1);
      }
      x = end > x ? end : x + 1;
    }
  }
  return b;
}

// The quit question's buttons in a capture: "No" is the only area in the
// plain button grey; "Yes", focused, is the bright area on the same rows to
// its left.
bool FindQuestionButtons(const Image& img, Box& yes, Box& no) {
  constexpr int kFlat = 12;
  no = BoundsOf(img, 0xDDDDDD, {0, 0, img.width, img.height}, kFlat);
  if (no.Empty() || no.right - no.left < 20 || no.bottom - no.top < 10) return false;
  yes = BoundsOf(img, 0xFFFFFF, {0, no.top, no.left, no.bottom}, kFlat);
  return !yes.Empty();
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

TEST(SdlWindowSmoke, RealWindowTakesInputAndClosesThroughTheQuitQuestion) {
  SCE_DESKTOP_OR_SKIP(procs);

  test::TempDir dir("sdl_smoke");
  // A game that waits for the player forever: a black window.
  ASSERT_TRUE(WriteFixtureGame(dir, "\tSetPageHook();\n"));
  const std::string log = dir / "log.txt", shot = dir / "shot.ppm";
  pid_t sce = Spawn({test::SceBinary(), "--game", dir / "game", "--log", log});
  procs.Add(sce);
  const std::string window = WaitForGameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled sce appeared";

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

  // F4 goes back to the 800 x 600 window, and again to full screen.
  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "F4"}));
  EXPECT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && img->width == 800 && img->height == 600; }))
      << "F4 did not leave full screen";
  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "F4"}));
  EXPECT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && img->width == 1280 && AllBlack(*img); }));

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

// A second start on the same game: its own window shows the already-running
// box in the engine's fonts (a desktop's own box drew Shift-JIS bytes as
// Latin garbage), and SIGTERM ends it while the box waits for a click.
TEST(SdlWindowSmoke, SecondStartShowsAReadableBoxAndEndsOnSigterm) {
  SCE_DESKTOP_OR_SKIP(procs);
  test::TempDir dir("sdl_second");
  ASSERT_TRUE(WriteFixtureGame(dir, "\tSetPageHook();\n"));
  pid_t first = Spawn({test::SceBinary(), "--game", dir / "game"});
  procs.Add(first);
  const std::string firstWindow = WaitForGameWindow();
  ASSERT_FALSE(firstWindow.empty()) << "the first copy opened no window";

  const std::string log = dir / "second.log";
  pid_t second = Spawn({test::SceBinary(), "--game", dir / "game", "--log", log});
  procs.Add(second);
  std::string window;
  ASSERT_TRUE(WaitFor([&] {
    auto found = Output({"xdotool", "search", "--onlyvisible", "--name", "^sce$"});
    std::istringstream ids(found.value_or(""));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() && id != firstWindow) window = id;
    return !window.empty();
  })) << "the second copy showed no window";

  // The box: its light body, and in it a line of dark text as wide as the
  // fourteen full-width characters of the message.
  std::optional<Image> img;
  Box body, text;
  ASSERT_TRUE(WaitFor([&] {
    if (!(img = CaptureWindow(window, dir / "second.ppm"))) return false;
    body = BoundsOf(*img, 0xF2F2F2, {0, 0, img->width, img->height});
    if (body.Empty()) return false;
    text = BoundsOf(*img, 0x101010, {body.left, body.top, body.right, body.top + (body.bottom - body.top) / 2});
    return !text.Empty();
  })) << "no box with text appeared";
  EXPECT_GT(text.right - text.left, 150);

  ASSERT_EQ(kill(second, SIGTERM), 0);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return waitpid(second, &status, WNOHANG) == second; }, 5s))
      << "SIGTERM did not end the second copy while its box was shown";
  procs.Reaped(second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << "status " << status;
  EXPECT_NE(test::ReadText(log).find("box\tError\tゲームは既に起動しています。\tok"), std::string::npos)
      << test::ReadText(log);
  EXPECT_TRUE(Running(first)) << "the first copy must be undisturbed";
}

// The window is titled after the game when its sce.toml names it.
// Alt+F4 while the game's error box is up (its scripts have no Title): the
// box gives way and the close request reaches the engine, which asks the quit
// question; Yes ends the run with exit code 0. (A box used to swallow it.)
TEST(SdlWindowSmoke, AltF4DuringAnErrorBoxReachesTheQuitQuestion) {
  SCE_DESKTOP_OR_SKIP(procs);
  test::TempDir dir("sdl_altf4");
  ASSERT_TRUE(WriteFixtureGame(dir, ""));
  test::WriteText(dir / "game/sce/start.sce", "Other()\n{\n}\n");
  const std::string log = dir / "log.txt", shot = dir / "shot.ppm";
  pid_t sce = Spawn({test::SceBinary(), "--game", dir / "game", "--log", log});
  procs.Add(sce);
  const std::string window = WaitForGameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled sce appeared";

  // The error box: its light body.
  std::optional<Image> img;
  ASSERT_TRUE(WaitFor([&] {
    return (img = CaptureWindow(window, shot)) && !BoundsOf(*img, 0xF2F2F2, {0, 0, img->width, img->height}).Empty();
  })) << "no error box appeared";
  Box yes, no;
  ASSERT_FALSE(FindQuestionButtons(*img, yes, no)) << "the error box has one button";

  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "alt+F4"}));
  ASSERT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && FindQuestionButtons(*img, yes, no); }))
      << "Alt+F4 did not bring up the quit question\n"
      << test::ReadText(log);
  // Yes. A second close request can reach the game while the question is up
  // (seen under Xvfb with openbox), and a close during any box is honoured as
  // Yes: then the window may be gone already when Return is sent.
  (void)Succeeds({"xdotool", "key", "--window", window, "Return"});
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return waitpid(sce, &status, WNOHANG) == sce; })) << "the game did not end after Yes";
  procs.Reaped(sce);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const std::string text = test::ReadText(log);
  size_t errorBox = text.find("\tok\n"), question = text.find("box\t終了\tゲームを終了しますか？\tyes\n");
  EXPECT_NE(errorBox, std::string::npos) << text;
  EXPECT_NE(question, std::string::npos) << text;
  EXPECT_LT(errorBox, question) << text;
}

TEST(SdlWindowSmoke, WindowTitleComesFromTheGame) {
  SCE_DESKTOP_OR_SKIP(procs);
  test::TempDir dir("sdl_title");
  ASSERT_TRUE(WriteFixtureGame(dir, "\tSetPageHook();\n"));
  test::WriteText(dir / "game/sce.toml", "title = \"夏の物語\"\n");
  procs.Add(Spawn({test::SceBinary(), dir / "game"}));
  std::string name;
  EXPECT_TRUE(WaitFor([&] {
    auto found = Output({"xdotool", "search", "--onlyvisible", "--class", "sce"});
    if (!found || found->empty()) return false;
    name = Output({"xprop", "-id", found->substr(0, found->find('\n')), "_NET_WM_NAME"}).value_or("");
    return name.find("\"夏の物語\"") != std::string::npos;
  })) << "no window titled after the game: " << name;
}

// The window opens where the player left it, at the size it had, per game.
TEST(SdlWindowSmoke, WindowPlaceIsRememberedPerGame) {
  SCE_DESKTOP_OR_SKIP(procs);
  test::TempDir dir("sdl_place");
  ASSERT_TRUE(WriteFixtureGame(dir, "\tSetPageHook();\n"));
  setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  auto geometry = [](const std::string& window) {
    // "x y width height" of the client area, from xdotool.
    auto out = Output({"xdotool", "getwindowgeometry", "--shell", window}).value_or("");
    auto field = [&](const std::string& key) {
      size_t at = out.find(key + "=");
      return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size() + 1);
    };
    return std::vector<int>{field("X"), field("Y"), field("WIDTH"), field("HEIGHT")};
  };

  pid_t first = Spawn({test::SceBinary(), dir / "game"});
  procs.Add(first);
  std::string window = WaitForGameWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(Succeeds({"xdotool", "windowsize", "--sync", window, "640", "480"}));
  ASSERT_TRUE(Succeeds({"xdotool", "windowmove", "--sync", window, "100", "120"}));
  std::vector<int> before;
  ASSERT_TRUE(WaitFor([&] { return (before = geometry(window))[2] == 640 && before[3] == 480; }));
  std::this_thread::sleep_for(300ms);  // the game sees the last move before it is asked to end
  kill(first, SIGTERM);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return waitpid(first, &status, WNOHANG) == first; }));
  procs.Reaped(first);

  pid_t second = Spawn({test::SceBinary(), dir / "game"});
  procs.Add(second);
  window = WaitForGameWindow();
  ASSERT_FALSE(window.empty());
  std::vector<int> after;
  EXPECT_TRUE(WaitFor([&] {
    after = geometry(window);
    return after[2] == 640 && after[3] == 480 && std::abs(after[0] - before[0]) <= 2 &&
           std::abs(after[1] - before[1]) <= 2;
  })) << "first at " << before[0] << "," << before[1] << " " << before[2] << "x" << before[3] << "; then at "
      << after[0] << "," << after[1] << " " << after[2] << "x" << after[3];
  unsetenv("XDG_STATE_HOME");
}

// The backend itself on the X server: keys and buttons held down with the X
// test extension are seen by IsKeyDown, as the engine asks for Ctrl (skip
// while held) and the left button (dragging a bar).
TEST(SdlWindowSmoke, HeldCtrlAndLeftButtonAreSeen) {
  SCE_DESKTOP_OR_SKIP(procs);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::unique_ptr<Platform> platform = CreateSdlPlatform(SdlOptions{});
  ASSERT_TRUE(platform);
  ASSERT_TRUE(platform->CreateMainWindow("held"));
  std::vector<Event> events;
  auto pump = [&] {
    platform->BeginPump();
    for (Event e; platform->PollEvent(e);) events.push_back(e);
  };
  std::string window;
  ASSERT_TRUE(WaitFor([&] {
    pump();
    auto found = Output({"xdotool", "search", "--onlyvisible", "--name", "^held$"});
    if (found && !found->empty()) window = found->substr(0, found->find('\n'));
    return !window.empty();
  }));
  ASSERT_TRUE(Succeeds({"xdotool", "windowactivate", "--sync", window}));
  ASSERT_TRUE(WaitFor([&] { return pump(), platform->IsForeground(); })) << "the window never got the focus";

  EXPECT_FALSE(platform->IsKeyDown(vk::kControl));
  ASSERT_TRUE(Succeeds({"xdotool", "keydown", "ctrl"}));
  EXPECT_TRUE(WaitFor([&] { return pump(), platform->IsKeyDown(vk::kControl); }));
  EXPECT_FALSE(platform->IsKeyDown('A'));
  ASSERT_TRUE(Succeeds({"xdotool", "keyup", "ctrl"}));
  EXPECT_TRUE(WaitFor([&] { return pump(), !platform->IsKeyDown(vk::kControl); }));

  ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", window, "120", "80", "mousedown", "1"}));
  EXPECT_TRUE(WaitFor([&] { return pump(), platform->IsKeyDown(vk::kLButton); }));
  ASSERT_TRUE(Succeeds({"xdotool", "mouseup", "1"}));
  EXPECT_TRUE(WaitFor([&] { return pump(), !platform->IsKeyDown(vk::kLButton); }));
  auto down =
      std::find_if(events.begin(), events.end(), [](const Event& e) { return e.type == Event::Type::LButtonDown; });
  ASSERT_NE(down, events.end());
  EXPECT_EQ(down->x, 120);
  EXPECT_EQ(down->y, 80);
  platform.reset();
  unsetenv("SDL_VIDEODRIVER");
}

// Both ways of painting on the X server: the picture, a small change, full
// screen letterboxed (bars black, picture scaled) and back, and a change
// presented while in full screen. Under Xvfb the renderer is a software one,
// so the automatic choice takes the window surface and says so.
TEST(SdlWindowSmoke, BothPresentPathsShowChangesAndLetterboxInFullScreen) {
  SCE_DESKTOP_OR_SKIP(procs);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  test::TempDir dir("sdl_paths");
  const std::string shot = dir / "shot.ppm";
  // Left half red, right half blue; rows bottom-up as the compositor keeps them.
  std::vector<uint8_t> bits(size_t(kScreenWidth) * kScreenHeight * 4);
  auto fill = [&](const Rect& r, uint32_t rgb) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint8_t* p = bits.data() + (size_t(kScreenHeight - 1 - y) * kScreenWidth + x) * 4;
        p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF, p[3] = 0x40;
      }
  };
  const FrameView view{bits.data(), kScreenWidth, kScreenHeight};
  for (SdlPresent path : {SdlPresent::Auto, SdlPresent::Texture, SdlPresent::WindowSurface}) {
    SCOPED_TRACE(int(path));
    SdlOptions options;
    options.present = path;
    std::unique_ptr<Platform> created = CreateSdlPlatform(options);
    ASSERT_TRUE(created);
    auto* platform = static_cast<SdlPlatform*>(created.get());
    ASSERT_TRUE(platform->Diag().OpenLog(dir / "log.txt"));
    const std::string title = "paths" + std::to_string(int(path));
    ASSERT_TRUE(platform->CreateMainWindow(title));
    auto pump = [&] {
      platform->BeginPump();
      for (Event e; platform->PollEvent(e);) {
      }
    };
    std::string window;
    ASSERT_TRUE(WaitFor([&] {
      pump();
      auto found = Output({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
      if (found && !found->empty()) window = found->substr(0, found->find('\n'));
      return !window.empty();
    }));
    if (path == SdlPresent::Auto) EXPECT_TRUE(platform->UsesWindowSurface()) << "Xvfb renders in software";
    fill({0, 0, 400, 600}, 0xFF0000);
    fill({400, 0, 800, 600}, 0x0000FF);
    platform->Present(view, kScreenRect, kScreenRect);
    fill({100, 100, 200, 200}, 0xFFFFFF);
    platform->Present(view, kScreenRect, Rect{100, 100, 200, 200});
    std::optional<Image> img;
    auto shows = [&](int w, int h, const std::function<bool(const Image&)>& check) {
      return WaitFor([&] {
        pump();
        return (img = CaptureWindow(window, shot)) && img->width == w && img->height == h && check(*img);
      });
    };
    EXPECT_TRUE(shows(800, 600, [](const Image& i) {
      return i.At(150, 150) == 0xFFFFFF && i.At(99, 150) == 0xFF0000 && i.At(200, 150) == 0xFF0000 &&
             i.At(150, 200) == 0xFF0000 && i.At(600, 300) == 0x0000FF;
    })) << "the window does not show the picture with its change";

    // Full screen: 1280 x 1024 with the picture 1280 x 960 at y = 32.
    ASSERT_TRUE(platform->SetFullscreen(true));
    EXPECT_TRUE(shows(1280, 1024, [](const Image& i) {
      return i.At(640, 10) == 0 && i.At(640, 1013) == 0 && i.At(100, 500) == 0xFF0000 && i.At(1180, 500) == 0x0000FF &&
             i.At(240, 272) == 0xFFFFFF;
    })) << "full screen is not letterboxed";
    fill({600, 400, 700, 500}, 0x00FF00);
    platform->Present(view, kScreenRect, Rect{600, 400, 700, 500});
    EXPECT_TRUE(shows(1280, 1024, [](const Image& i) {
      return i.At(1040, 752) == 0x00FF00 && i.At(900, 752) == 0x0000FF && i.At(640, 10) == 0;
    })) << "a change in full screen was not shown";
    ASSERT_TRUE(platform->SetFullscreen(false));
    EXPECT_TRUE(shows(800, 600, [](const Image& i) {
      return i.At(650, 450) == 0x00FF00 && i.At(150, 150) == 0xFFFFFF;
    })) << "the window did not come back from full screen";
    const bool surface = platform->UsesWindowSurface();
    EXPECT_EQ(surface, path != SdlPresent::Texture);
    created.reset();
    fill(kScreenRect, 0);
    const std::string log = test::ReadText(dir / "log.txt");
    EXPECT_NE(log.find(surface ? "through the window surface" : "through a streaming texture"), std::string::npos)
        << log;
  }
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace sce::xtest
