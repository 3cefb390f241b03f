// The real window on a virtual X server with a window manager: the binary
// opens its 800 x 600 window, takes a click and a key (F4 switches to full
// screen, letterboxed, and back), and the window manager's close request
// brings up the quit question, answered once No with the keyboard and then
// Yes with the mouse on the scaled picture, after which the process ends
// with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>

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

  ASSERT_EQ(::access(test::SceBinary().c_str(), X_OK), 0) << test::SceBinary() << " is not built";
  Processes procs;
  std::string failure = StartDesktop(procs);
  ASSERT_TRUE(failure.empty()) << failure;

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

// The backend itself on the X server: keys and buttons held down with the X
// test extension are seen by IsKeyDown, as the engine asks for Ctrl (skip
// while held) and the left button (dragging a bar).
TEST(SdlWindowSmoke, HeldCtrlAndLeftButtonAreSeen) {
  if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  Processes procs;
  std::string failure = StartDesktop(procs);
  ASSERT_TRUE(failure.empty()) << failure;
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

}  // namespace
}  // namespace sce::xtest
