// The menu pages in the real window on a virtual X server: the title's
// new-game button, Escape opening the configuration, a click on one of its
// buttons pressing it, and the close box asking its question on every page.
#include <gtest/gtest.h>

#include "pages/PagePictures.h"
#include "support/XDesktop.h"

namespace sce::xtest {
namespace {

// The colour of one pixel of the window, through the screenshot tool.
std::optional<uint32_t> WindowPixel(const std::string& window, const std::string& path, int x, int y) {
  const std::string geometry = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
  if (!Succeeds({"import", "-window", window, "-crop", geometry, "-depth", "8", "rgb:" + path})) return std::nullopt;
  std::string data = test::ReadText(path);
  if (data.size() < 3) return std::nullopt;
  auto byte = [&](int i) { return uint32_t(uint8_t(data[size_t(i)])); };
  return byte(0) << 16 | byte(1) << 8 | byte(2);
}

// Whether the window shows a question box: its "No" button is the only thing
// in the plain button grey (no page picture uses it).
bool ShowsQuestion(const std::string& window, const std::string& path) {
  if (!Succeeds({"import", "-window", window, "-depth", "8", "rgb:" + path})) return false;
  std::string data = test::ReadText(path);
  int n = 0;
  for (size_t i = 0; i + 2 < data.size(); i += 3)
    n += uint8_t(data[i]) == 0xDD && uint8_t(data[i + 1]) == 0xDD && uint8_t(data[i + 2]) == 0xDD;
  return n > 200;
}

bool Near(uint32_t a, uint32_t b) {
  for (int s : {0, 8, 16}) {
    int d = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}

bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

TEST(RealWindowPages, EscapeOpensTheMenuAClickChangesASettingAndClosingAsksOnEveryPage) {
  SCE_DESKTOP_OR_SKIP(procs);

  test::TempDir dir("pages_window");
  // Screen effects off, so that each page is there as soon as it is built.
  test::WriteText(dir / "game/system.sce",
                  "SetSysParam($sys_scriptfolder, ./sce);\nSetSysParam($sys_startfunction, Start);\n"
                  "SetSysParam($sys_dispeff, 0);\nSetSysParam($sys_savepage, 3);\nSetSysParam($Print_wait, 40);\n");
  test::WriteText(dir / "game/sce/start.sce",
                  "Title(){\n  SetPage(1,0);\n}\nStart(){\n  SetStatus(1);\n  Wait(100000000);\n}\n");
  FileSystem fs;
  ASSERT_TRUE(test::WriteMenuPagePictures(fs, dir / "game"));
  const std::string log = dir / "log.txt", shot = dir / "pixel.rgb";
  pid_t sce = Spawn({test::SceBinary(), "--game", dir / "game", "--log", log});
  procs.Add(sce);
  const std::string window = WaitForGameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled sce appeared";
  auto shows = [&](int x, int y, uint32_t rgb) {
    return WaitFor([&] {
      auto p = WindowPixel(window, shot, x, y);
      return p && Near(*p, rgb);
    });
  };
  auto click = [&](int x, int y) {
    // The pointer rests on the button for a moment before the click, as a player's would.
    ASSERT_TRUE(Succeeds({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)}));
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(Succeeds({"xdotool", "click", "--window", window, "1"}));
  };
  int asked = 0;
  auto closeAnsweredNo = [&](const char* page) {
    ASSERT_TRUE(Succeeds({"wmctrl", "-i", "-c", window}));
    const std::string answer = "box\t終了\tゲームを終了しますか？\tno\n";
    ++asked;
    // The question box is modal: Escape answers No once it is up.
    ASSERT_TRUE(WaitFor([&] { return ShowsQuestion(window, shot); })) << "no quit question on the " << page;
    ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "Escape"}));
    EXPECT_TRUE(WaitFor([&] {
      std::string text = test::ReadText(log);
      int n = 0;
      for (size_t at = 0; (at = text.find(answer, at)) != std::string::npos; at += answer.size()) ++n;
      return n == asked;
    })) << "the quit question on the "
        << page << " was not answered No";
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(Running(sce)) << "answering No on the " << page << " must keep the game running";
  };

  ASSERT_TRUE(shows(10, 10, 0x203040)) << "the title page did not appear";
  closeAnsweredNo("title");
  click(100, 450);  // new game
  ASSERT_TRUE(shows(10, 10, 0x000000)) << "the game page did not appear";
  closeAnsweredNo("game");

  ASSERT_TRUE(Succeeds({"xdotool", "key", "--window", window, "Escape"}));
  ASSERT_TRUE(shows(10, 10, 0x304020)) << "Escape did not open the configuration page";
  EXPECT_TRUE(shows(210, 220, test::ButtonColour(7, 2)));  // the text speed of the game, pressed
  click(365, 220);                                         // the fastest text speed
  EXPECT_TRUE(shows(380, 230, test::ButtonColour(10, 2))) << "the click did not press the button";
  EXPECT_TRUE(shows(210, 220, test::ButtonColour(7, 0))) << "the radio group kept two buttons pressed";
  closeAnsweredNo("configuration page");

  click(510, 500);  // the system menu
  ASSERT_TRUE(shows(10, 10, 0x102040)) << "the system menu page did not appear";
  closeAnsweredNo("system menu page");

  // A right click goes back to the game, and the game is still there.
  ASSERT_TRUE(Succeeds({"xdotool", "click", "--window", window, "3"}));
  EXPECT_TRUE(shows(10, 10, 0x000000)) << "a right click did not return to the game";
}

}  // namespace
}  // namespace sce::xtest
