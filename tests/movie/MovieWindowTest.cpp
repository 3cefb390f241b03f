// A movie in the real window on a virtual X server with a window manager:
// its pictures move on while the window is moved and switched to full
// screen and back, and the close box asks the quit question during the
// movie: No lets the movie go on, Yes ends the process with exit code 0.
// The sound goes to SDL's disk driver, which plays in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "movie/MovieFixture.h"
#include "support/XDesktop.h"

namespace sce::xtest {
namespace {

// The longest run of colour on row y between x0 and x1: its first x and its length.
std::pair<int, int> LongestRun(const Image& img, uint32_t colour, int y, int x0, int x1) {
  std::pair<int, int> best{0, 0};
  for (int x = x0, run = 0; x < x1; ++x) {
    run = img.At(x, y) == colour ? run + 1 : 0;
    if (run > best.second) best = {x - run + 1, run};
  }
  return best;
}

// The quit question's "Yes" button: on the row where "No" shows a long run
// of its plain grey, the long bright run to its left (it has the focus).
// Runs, not single pixels: the movie around the box and the box's own text
// may have a pixel of any colour.
bool FindYesButton(const Image& img, int& x, int& y) {
  for (int row = 0; row < img.height; ++row) {
    auto no = LongestRun(img, 0xDDDDDD, row, 0, img.width);
    if (no.second < 40) continue;
    auto yes = LongestRun(img, 0xFFFFFF, row, std::max(0, no.first - 200), no.first);
    if (yes.second < 40) continue;
    x = yes.first + yes.second / 2;
    y = row;
    return true;
  }
  return false;
}

// The movie's frame number in a capture whose picture lies in the 4:3 area
// the window letterboxes into; -1 when none is readable.
int FrameIn(const Image& img) {
  int w = img.width, h = img.height;
  if (int64_t(w) * 3 > int64_t(h) * 4) w = h * 4 / 3;
  if (int64_t(w) * 3 < int64_t(h) * 4) h = w * 3 / 4;
  return test::ReadFrameNumber([&](int x, int y) { return img.At(x, y); }, (img.width - w) / 2, (img.height - h) / 2, w,
                               h);
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

TEST(MovieWindow, AMoviePlaysInTheRealWindowThatStaysResponsiveAndClosesWithItsQuestion) {
  SCE_DESKTOP_OR_SKIP(procs);

  test::TempDir dir("movie_window");
  // Music on, so the movie is heard; after the movie the game would wait for the player forever.
  ASSERT_TRUE(WriteFixtureGame(
      dir, "\tSetSysParam($sys_bgm,1);\n\tSetSysParam($sys_bgmvol,10000);\n\tMovie(./mv/op.mpg);\n\tSetPageHook();\n"));
  test::MovieRecipe recipe;
  recipe.seconds = 20;
  recipe.toneOn = [](double) { return true; };
  std::string error;
  ASSERT_TRUE(test::WriteMovie(dir / "game/mv/op.mpg", recipe, &error)) << error;
  const std::string log = dir / "log.txt", shot = dir / "shot.ppm", sound = dir / "sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
  pid_t sce = Spawn({test::SceBinary(), "--game", dir / "game", "--log", log});
  procs.Add(sce);
  const std::string window = WaitForGameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled sce appeared";

  std::optional<Image> img;
  int frame = -1;
  // Waits until the movie shows a later frame than the last one seen.
  auto movesOn = [&] {
    int last = frame;
    return WaitFor([&] {
      if (!(img = CaptureWindow(window, shot))) return false;
      int now = FrameIn(*img);
      if (now < 0) return false;
      frame = now;
      return now > last;
    });
  };
  ASSERT_TRUE(movesOn()) << "the movie does not show";
  EXPECT_EQ(img->width, 800);
  ASSERT_TRUE(movesOn()) << "the movie's pictures do not move on";

  // Moved by the window manager, the window goes on playing.
  ASSERT_TRUE(Succeeds({"xdotool", "windowmove", window, "40", "30"}));
  EXPECT_TRUE(movesOn()) << "the movie stopped when the window moved";

  // F4: full screen, the picture letterboxed and moving; F4 again: back.
  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "F4"}));
  EXPECT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && img->width == 1280; }));
  EXPECT_TRUE(movesOn()) << "no moving picture in full screen";
  EXPECT_EQ(img->width, 1280);
  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "F4"}));
  EXPECT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && img->width == 800; }));
  EXPECT_TRUE(movesOn());

  // The close box asks; No lets the movie go on.
  const std::string question = "box\t終了\tゲームを終了しますか？\t";
  int yesX = 0, yesY = 0;
  auto boxShown = [&] { return (img = CaptureWindow(window, shot)) && FindYesButton(*img, yesX, yesY); };
  ASSERT_TRUE(Succeeds({"wmctrl", "-i", "-c", window}));
  ASSERT_TRUE(WaitFor(boxShown)) << "no quit question appeared during the movie";
  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "Escape"}));
  EXPECT_TRUE(WaitFor([&] { return test::ReadText(log).find(question + "no\n") != std::string::npos; }))
      << test::ReadText(log);
  EXPECT_TRUE(movesOn()) << "the movie did not go on after No";
  ASSERT_TRUE(Running(sce));

  // Asked again and answered Yes with the mouse: the process ends with 0, in the middle of the movie.
  ASSERT_TRUE(Succeeds({"wmctrl", "-i", "-c", window}));
  ASSERT_TRUE(WaitFor(boxShown)) << "no quit question appeared the second time";
  ASSERT_TRUE(
      Succeeds({"xdotool", "mousemove", "--window", window, std::to_string(yesX), std::to_string(yesY), "click", "1"}));
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return waitpid(sce, &status, WNOHANG) == sce; })) << "the game did not end after Yes";
  procs.Reaped(sce);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_LT(frame, recipe.fps * int(recipe.seconds) - 25) << "the movie was over before the test";

  // The movie's tone reached the sound device.
  std::string bytes = test::ReadText(sound);
  size_t loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 4) {
    int16_t s;
    std::memcpy(&s, bytes.data() + i, 2);
    if (std::abs(int(s)) > 8000) ++loud;
  }
  EXPECT_GT(loud, 4800u) << "no tone in " << bytes.size() / 4 << " frames of sound";
}

}  // namespace
}  // namespace sce::xtest
