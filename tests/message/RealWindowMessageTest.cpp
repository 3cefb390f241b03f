// The message window in the real window, on a virtual X server: a message is
// revealed and waits with its mark, a click brings the next one, and Ctrl held
// passes the rest at once.
#include <gtest/gtest.h>

#include "message/MessageGameFiles.h"
#include "support/XDesktop.h"

namespace sce::xtest {
namespace {

// Pixels of the first text line that are not the window's frame.
int Ink(const Image& img) {
  int n = 0;
  for (int y = test::kTextY; y < test::kTextY + 30; ++y)
    for (int x = test::kTextX; x < 690; ++x) n += img.At(x, y) != test::kFrameShown;
  return n;
}

TEST(RealWindowMessage, ShownAdvancedByAClickAndSkippedWithCtrl) {
  SCE_DESKTOP_OR_SKIP(procs);

  test::TempDir dir("message_window");
  ASSERT_TRUE(test::WriteMessageGame(dir / "game",
                                     "Title(){\n"
                                     "  Print(ABCDEFGHIJKLMNOPQRST);\n"
                                     "  Print(Iiii);\n"
                                     "  Print(WWWWWWWWWWWWWW);\n"
                                     "  Print(MMMMMMMMMMMMMM);\n"
                                     "  Clear(./gfb/bg/white.gfb, DRAW_NORMAL, 0);\n"
                                     "  while(1){ Wait(1000); }\n"
                                     "}\n"));
  pid_t sce = Spawn({test::SceBinary(), "--game", dir / "game", "--log", dir / "log.txt"});
  procs.Add(sce);
  const std::string window = WaitForGameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled sce appeared";
  const std::string shot = dir / "shot.ppm";
  std::optional<Image> img, last;
  // Revealed and complete: the text stops changing and the mark shows.
  auto settled = [&] {
    last = img;
    img = CaptureWindow(window, shot);
    return img && last && img->width == 800 && Ink(*img) > 0 && Ink(*img) == Ink(*last) &&
           img->At(710, 570) != test::kFrameShown;
  };
  ASSERT_TRUE(WaitFor(settled)) << "the first message did not appear";
  const int first = Ink(*img);

  ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", window, "400", "300", "click", "1"}));
  img.reset();
  ASSERT_TRUE(WaitFor([&] { return settled() && Ink(*img) < first / 2; })) << "a click did not bring the next message";

  // Ctrl: its key-down ends this wait; the texts after it come and go at once.
  ASSERT_TRUE(Succeeds({"xdotool", "keydown", "--window", window, "Control_L"}));
  EXPECT_TRUE(WaitFor([&] { return (img = CaptureWindow(window, shot)) && img->At(400, 100) == 0xFFFFFF; }))
      << "Ctrl did not pass the remaining messages";
  Succeeds({"xdotool", "keyup", "--window", window, "Control_L"});
}

}  // namespace
}  // namespace sce::xtest
