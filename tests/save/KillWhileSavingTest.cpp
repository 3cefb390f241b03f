// The runtime killed at random moments while it saves in a loop: the save is
// always the old or the new complete file, and the temporary files of cut
// writes do not pile up (the next start removes them).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "graphics/surface/Bmp.h"
#include "save/SaveFormat.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().find(".tmp") != std::string::npos) names.push_back(e.path().filename());
  return names;
}

TEST(KillWhileSaving, EverySaveIsOldOrNewAndWholeAndNoTemporariesPileUp) {
  TempDir dir("killsave");
  const std::string game = dir / "game";
  WriteText(game + "/system.sce", "SetSysParam($sys_scriptfolder, ./scr);\r\n");
  WriteText(game + "/scr/a.sce", "Title(){\r\n  SetPageConst(2);\r\n  Wait(1000000);\r\n}\r\n");
  std::string input;
  for (int ms = 20; ms < 60000; ms += 3) input += "at " + std::to_string(ms) + " key S\n";
  WriteText(dir / "input.txt", input);
  const std::vector<std::string> args = {SceBinary(), "--headless",      "--game",  game,
                                         "--input",   dir / "input.txt", "--until", "60000"};
  const fs::path save = fs::path(game) / "dat" / "saveq.dat";

  // What a write cut short in an earlier run leaves, and a file that only looks alike.
  WriteText(game + "/dat/saveq.dat.tmp4242424", "half a save");
  WriteText(game + "/dat_c/notes.tmp", "the player's own");
  std::mt19937 random(12345);
  size_t wholeSize = 0;
  int kills = 0, seen = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t pid = Start(args);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 400)(random)));
    if (::kill(pid, SIGKILL) == 0) ++kills;
    int status = 0;
    ::waitpid(pid, &status, 0);

    if (fs::exists(save)) {
      std::string bytes = ReadText(save.string());
      std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      auto contents = std::make_unique<SaveContents>();
      ASSERT_EQ(ParseSaveFile(file, *contents), SaveReadResult::Ok) << "round " << round;
      EXPECT_FALSE(contents->snapshotCut) << "round " << round;
      EXPECT_TRUE(ParseThumbnail(file)) << "round " << round;
      EXPECT_FALSE(contents->scopes[0].Empty());
      if (wholeSize == 0) wholeSize = bytes.size();
      EXPECT_EQ(bytes.size(), wholeSize) << "round " << round;
      ++seen;
    }
    // The leftover goes at a start before anything is saved; a run killed
    // before it got that far (a loaded machine) may leave it for the next.
    if (fs::exists(save))
      EXPECT_FALSE(fs::exists(fs::path(game) / "dat" / "saveq.dat.tmp4242424")) << "round " << round;
    EXPECT_TRUE(fs::exists(fs::path(game) / "dat_c" / "notes.tmp")) << "round " << round;
    // At most the one write the kill cut short is left over; the next start removes it.
    EXPECT_LE(Temporaries(fs::path(game) / "dat").size(), 1u) << "round " << round;
    EXPECT_LE(Temporaries(fs::path(game) / "dat_c").size(), 2u) << "round " << round;
  }
  EXPECT_GE(kills, 30);
  EXPECT_GE(seen, 20) << "the game saved before most of the kills";
}

}  // namespace
}  // namespace sce::test
