// The player's screenshot key on the headless binary: the PNG appears in the
// pictures folder with what the window shows, under its default key and
// under a key the settings give it.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::ReadText;
using test::RunProgram;
using test::SceBinary;
using test::TempDir;
using test::WriteText;

// Compared with pixels that Png has masked to 24 bits, so the top byte must stay zero or no
// comparison could match.
constexpr uint32_t kRoom = 0x204060;

class ScreenshotKey : public ::testing::Test {
 protected:
  // The script draws the room picture once and then waits 100000 ms, far longer than the 1000 ms
  // that Run allows. The window is therefore still while the keys are pressed, and a picture taken
  // at 400 has a known content.
  void SetUp() override {
    FileSystem fs;
    WriteText(dir_ / "game/system.sce", "SetSysParam($sys_scriptfolder, ./scr);\n");
    WriteText(dir_ / "game/scr/main.sce", "Title(){\n  Clear(./gfb/bg/room.gfb, DRAW_NORMAL, 0);\n  Wait(100000);\n}\n");
    test::WriteScenePictures(fs, dir_ / "game", {.room = kRoom});
  }
  // Runs the game with environment settings (NAME=value) and input lines.
  test::RunResult Run(const std::vector<std::string>& env, const std::string& input,
                      const std::vector<std::string>& extra = {}) {
    WriteText(dir_ / "input.txt", input);
    // env drops the tester's own XDG folders first, as they would otherwise decide where pictures
    // and settings are looked for. Its options must come before the NAME=value pairs, and those
    // before the program, so the three inserts cannot change places.
    std::vector<std::string> args{"/usr/bin/env", "-u", "XDG_PICTURES_DIR", "-u", "XDG_CONFIG_HOME"};
    args.insert(args.end(), env.begin(), env.end());
    args.insert(args.end(), {SceBinary(), "--headless", "--game", dir_ / "game", "--input", dir_ / "input.txt",
                             "--until", "1000", "--log", dir_ / "log.txt"});
    // Added after the binary's name, so these are options of the game and not of env.
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args);
  }
  // The checks here are EXPECT because gtest's ASSERT macros only work in functions that return
  // void. Width and height start at 0, so a picture that cannot be read also fails the size
  // checks.
  std::vector<uint32_t> Png(const std::string& path) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(ReadPngRgb(path, pixels, w, h)) << path;
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
  bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  TempDir dir_{"shot_key"};
};

// The headless clock's date is fixed (2000-01-01, 12:00:00 at the start), so the names are known.
constexpr const char* kFirst = "/sce/game-20000101-120000.png";
// Presses at 400 and 600 ms both fall within 12:00:00, so the second name differs by its counter
// alone.
constexpr const char* kSecond = "/sce/game-20000101-120000-2.png";

TEST_F(ScreenshotKey, PrintScreenWritesWhatTheWindowShowsIntoThePicturesFolder) {
  auto r = Run({"XDG_PICTURES_DIR=" + (dir_ / "pics"), "HOME=" + (dir_ / "home")},
               "at 400 screenshot " + (dir_ / "ref.png") + "\nat 400 key PRINTSCREEN\nat 600 key PRINTSCREEN\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string first = dir_ / "pics", second = dir_ / "pics";
  ASSERT_TRUE(Exists(first + kFirst)) << ReadText(dir_ / "log.txt");
  auto shot = Png(first + kFirst);
  EXPECT_EQ(shot, Png(dir_ / "ref.png"));
  // Row 300, column 50 of an 800-pixel-wide picture is index 240050. This check keeps two equally
  // wrong pictures from passing as equal.
  EXPECT_EQ(shot[300 * 800 + 50], kRoom);
  // A second press in the same second does not overwrite the first picture.
  EXPECT_TRUE(Exists(second + kSecond));
  EXPECT_NE(ReadText(dir_ / "log.txt").find("diag\tscreenshot: " + first + kFirst + "\n"), std::string::npos);
  // HOME is set so that a picture sent to the home folder would be seen here; the environment
  // variable has to win.
  EXPECT_FALSE(Exists(dir_ / "home/Pictures"));
}

TEST_F(ScreenshotKey, AReboundKeyAndTheDesktopsPicturesFolder) {
  WriteText(dir_ / "settings.toml", "[keys]\nscreenshot = \"F9\"\n");
  // With both XDG variables unset, this file under HOME is what names the pictures folder.
  WriteText(dir_ / "home/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  auto r = Run({"HOME=" + (dir_ / "home")}, "at 400 key PRINTSCREEN\nat 500 key F9\n",
               {"--settings", dir_ / "settings.toml"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(Exists(dir_ / "home/Bilder" + std::string(kFirst)));
  // Had PrintScreen still worked, its picture at 400 would have taken the first name and F9's at
  // 500 the second.
  EXPECT_FALSE(Exists(dir_ / "home/Bilder" + std::string(kSecond))) << "PrintScreen is no longer the key";
  EXPECT_FALSE(Exists(dir_ / "home/Pictures"));
}

TEST_F(ScreenshotKey, ABadBindingIsOneLineAndTheDefaultKeyStays) {
  WriteText(dir_ / "settings.toml", "[keys]\nscreenshot = \"F99\"\n");
  auto r = Run({"HOME=" + (dir_ / "home")}, "at 400 key PRINTSCREEN\n", {"--settings", dir_ / "settings.toml"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // The whole of standard error is compared, so a second message would fail the test as well.
  EXPECT_EQ(r.stderrText, "sce: " + (dir_ / "settings.toml") +
                              ": 'keys.screenshot' names no key this runtime knows: 'F99'; left at its default\n");
  EXPECT_TRUE(Exists(dir_ / "home/Pictures" + std::string(kFirst)));
}

TEST_F(ScreenshotKey, AFolderThatCannotBeMadeIsToldAndThePlayGoesOn) {
  // A plain file in the folder's place makes the creation of "sce" below it fail whatever the
  // user's rights are.
  WriteText(dir_ / "blocked", "a file where the folder would be\n");
  auto r = Run({"XDG_PICTURES_DIR=" + (dir_ / "blocked")}, "at 400 key PRINTSCREEN\n",
               {"--dump-vars", dir_ / "vars.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("sce: cannot make the screenshot folder " + (dir_ / "blocked") + "/sce"),
            std::string::npos)
      << r.stderrText;
  // The dump of variables shows that the run went on to its normal end after the failed picture.
  EXPECT_NE(ReadText(dir_ / "vars.txt").find("[scope0]"), std::string::npos);
}

TEST_F(ScreenshotKey, ASettingsFileThatIsMissingIsABadArgument) {
  auto r = Run({}, "", {"--settings", dir_ / "none.toml"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("none.toml"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace sce
