// A game directory that cannot be written keeps its data under the user's data
// folder; one that can keeps it where it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/headless/HeadlessPlatform.h"
#include "save/DataLocation.h"
#include "save/SavePaths.h"
#include "shell/Engine.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

namespace fs = std::filesystem;

// A read-only install: nothing under the game directory can be created.
class ReadOnlyGame : public HostFiles {
 public:
  // The path is kept as plain text and later compared as a prefix, so pass it absolute and
  // normalised, as fs::current_path() gives it.
  explicit ReadOnlyGame(std::string game) : game_(std::move(game)) {}
  // Paths outside the game directory go on to the real host, so the folder under the user's data
  // can really be created and written.
  bool CanWriteIn(const std::string& dir) override { return !Inside(dir) && HostFiles::CanWriteIn(dir); }
  bool WriteDurable(const std::string& path, const void* data, size_t size) override {
    return !Inside(path) && HostFiles::WriteDurable(path, data, size);
  }
  bool MakeDirectories(const std::string& path) override { return !Inside(path) && HostFiles::MakeDirectories(path); }

 private:
  bool Inside(const std::string& p) const {
    // Engine paths are relative to the current directory, which SetUp makes the game directory:
    // "./dat_c/system.dat" becomes "<game>/dat_c/system.dat" and starts with game_.
    fs::path abs = fs::absolute(p).lexically_normal();
    return abs.string().rfind(game_, 0) == 0;
  }
  std::string game_;
};

class DataLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    fs::create_directories(dir_.path() / "My Game" / "dat_c");
    fs::current_path(dir_.path() / "My Game");
    const char* x = std::getenv("XDG_DATA_HOME");
    // Copied at once, since the pointer from getenv may not survive the setenv below; hadXdg_
    // tells an unset variable from an empty one.
    oldXdg_ = x ? x : "";
    hadXdg_ = x != nullptr;
    ::setenv("XDG_DATA_HOME", (dir_.path() / "share").c_str(), 1);
  }
  void TearDown() override {
    // Current directory and environment belong to the whole process, so both go back before
    // another test runs.
    fs::current_path(old_);
    if (hadXdg_)
      ::setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }
  test::TempDir dir_{"dataloc"};
  fs::path old_;
  std::string oldXdg_;
  bool hadXdg_ = false;
};

TEST_F(DataLocation, AReadOnlyGameDirectorySavesUnderTheUserDataFolder) {
  const std::string game = fs::current_path().string();
  test::WriteText("dat_c/system.dat",
                  "ARGS    \x01\x00\x00\x00\x0e\x00\x00\x00\x09\x00\x00\x00\x00\x00\x00\x00$sys_x\0"
                  "7\0"
                  "0");
  HeadlessPlatform platform(HeadlessOptions{});
  ASSERT_TRUE(platform.Diag().OpenLog(dir_ / "log.txt"));
  // The host has to be in place before PlaceDataFolders, which settles the location by what can be
  // written.
  platform.Files().SetHost(std::make_unique<ReadOnlyGame>(game));
  // The last part is the game directory's own name, below "sce" in XDG_DATA_HOME.
  const std::string expected = (dir_.path() / "share" / "sce" / "My Game").string();
  EXPECT_EQ(PlaceDataFolders(platform), expected);
  CEngine engine(platform, EngineOptions{});
  engine.SetScopeVar(0, "$story", "1");
  ASSERT_TRUE(engine.WriteSaveFile(SlotPath(3), nullptr));
  engine.WriteSystemData("./dat_c/system.dat");
  EXPECT_TRUE(fs::is_regular_file(expected + "/dat_c/sav03.dat"));
  EXPECT_TRUE(fs::is_regular_file(expected + "/dat_c/system.dat"));
  // std::filesystem knows nothing of the platform's redirection, so this relative path looks into
  // the game directory itself.
  EXPECT_FALSE(fs::exists("dat_c/sav03.dat"));
  // Reading finds the written save where it went.
  engine.SetScopeVar(0, "$story", "2");
  ASSERT_EQ(engine.ReadSaveFile(SlotPath(3)), 1);
  EXPECT_EQ(engine.GetScopeVar(0, "$story"), "1");
  std::string log = test::ReadText(dir_ / "log.txt");
  EXPECT_NE(log.find("diag\tdata folders in " + expected), std::string::npos) << log;
}

TEST_F(DataLocation, AWritableGameDirectoryKeepsItsData) {
  HeadlessPlatform platform(HeadlessOptions{});
  // An empty result means that the data stays in the game directory.
  EXPECT_EQ(PlaceDataFolders(platform), "");
  CEngine engine(platform, EngineOptions{});
  ASSERT_TRUE(engine.WriteSaveFile(SlotPath(0), nullptr));
  EXPECT_TRUE(fs::is_regular_file("dat_c/sav00.dat"));
  EXPECT_FALSE(fs::exists(dir_.path() / "share"));
}

}  // namespace
}  // namespace sce
