// Where the screenshot key writes: the pictures folder named in the desktop's
// user-dirs.dirs, in the two forms that file allows.
#include <gtest/gtest.h>

#include "shell/Screenshot.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

TEST(ScreenshotFolder, PicturesDirFromUserDirs) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/p/Pictures"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/p/Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
      {"# XDG_PICTURES_DIR=\"/nope\"\n", ""},
      {"XDG_PICTURES_DIR=\"relative/pics\"\n", ""},   // neither form
      {"XDG_PICTURES_DIR=\"$HOMEX/pics\"\n", ""},     // not $HOME
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", ""},     // no shell: taken for nothing
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},      // unquoted
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturesDirFromUserDirs(c.text, "/home/p"), c.expected) << c.text;
}

TEST(ScreenshotFolder, FreePathCountsOnPastTakenNames) {
  test::TempDir dir("shot_free");
  const std::string folder = dir.path().string();
  EXPECT_EQ(FreeScreenshotPath(folder, "g"), folder + "/g.png");
  test::WriteText(folder + "/g.png", "x");
  test::WriteText(folder + "/g-2.png", "x");
  EXPECT_EQ(FreeScreenshotPath(folder, "g"), folder + "/g-3.png");
}

}  // namespace
}  // namespace sce
