// The headless binary on hostile games and hostile surroundings: scripts that
// used to freeze or silently end every start, files too large to read, a
// game directory that cannot be written, leftovers of killed runs, signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::ReadText;
using test::RunProgramWithin;
using test::SceBinary;
using test::TempDir;
using test::WriteText;

constexpr int kHangSeconds = 60;  // far beyond what any of these runs needs

// A game whose title script is text; system.sce points at ./sce.
void MakeGame(const TempDir& dir, const std::string& title, const std::string& name = "game") {
  WriteText(dir / (name + "/system.sce"), "SetSysParam($sys_scriptfolder,./sce);\n");
  WriteText(dir / (name + "/sce/start.sce"), title);
}

struct GameRun {
  int exitCode = -1;
  std::string err, log, vars;
};

GameRun RunGame(const TempDir& dir, const std::string& tag, std::vector<std::string> extra = {},
                const std::string& name = "game") {
  std::vector<std::string> args{SceBinary(), "--headless",         "--game",      dir / name,
                                "--log",     dir / (tag + ".log"), "--dump-vars", dir / (tag + ".vars")};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = RunProgramWithin(args, kHangSeconds);
  return GameRun{r.exitCode, r.stderrText, ReadText(dir / (tag + ".log")), ReadText(dir / (tag + ".vars"))};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The value of name in a variable dump (the last one: scope 0 comes after the system table), or "".
std::string Value(const std::string& dump, const std::string& name) {
  size_t at = dump.rfind("\n" + name + "=");
  if (at == std::string::npos) return "";
  at += name.size() + 2;
  return dump.substr(at, dump.find('\n', at) - at);
}

long Number(const std::string& dump, const std::string& name) {
  std::string v = Value(dump, name);
  return v.empty() ? -1 : std::stol(v);
}

// "$s = $s$s;" with $s holding hundreds of copies of its own name, in a loop:
// each statement stops at the substitution bound at once, so the loop goes on
// one statement per frame and --until ends the run with the data written.
TEST(HostileGame, ValueNamingItselfInALoopKeepsTheGameResponsive) {
  TempDir dir("hostile_subst");
  std::string copies;
  for (int i = 0; i < 300; ++i) copies += "$s";
  MakeGame(dir, "$s = " + copies + ";\n$n = 0;\nTitle(){\nwhile(1){\n$s = $s$s;\n$s = $s$s;\n$n += 1;\n}\n}\n");
  GameRun r = RunGame(dir, "a", {"--until", "3000"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.log, "diag\tvariable substitution stopped at its bound")) << r.log;
  // Five statements per pass of the loop, one per virtual millisecond.
  EXPECT_GE(Number(r.vars, "$n"), 500) << r.vars.substr(r.vars.find("[scope0]"));
  EXPECT_TRUE(std::filesystem::exists(dir / "game/dat_c/system.dat"));
}

// A '}' before the first function: the brace message, a diag line with the
// script and line, and the game goes on; game.dat is written and the play
// time counts from this run's start only.
TEST(HostileGame, StrayBraceBeforeTheFirstFunctionIsReportedAndPassedOver) {
  TempDir dir("hostile_brace");
  MakeGame(dir, "$a = 1;\n}\n$b = 2;\nTitle(){\nSetSysParam($sys_seen, 1);\nwhile(1){ Wait(100); }\n}\n");
  for (const char* tag : {"first", "second"}) {
    GameRun r = RunGame(dir, tag, {"--until", "2000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Has(r.vars, "\n$sys_seen=1\n")) << tag << "\n" << r.vars;
    EXPECT_TRUE(Has(r.vars, "\n$b=2\n")) << tag;
  }
  GameRun first{0, "", ReadText(dir / "first.log"), ReadText(dir / "first.vars")};
  EXPECT_TRUE(Has(first.log, "box\t./sce/start.sce\t大カッコの数が合いません\tok\n")) << first.log;
  EXPECT_TRUE(Has(first.log, "diag\tstray '}' before the first function at ./sce/start.sce:2:1, passed over")) << first.log;
  EXPECT_TRUE(std::filesystem::exists(dir / "game/dat/game.dat"));
  // Two runs of two seconds each.
  long total = Number(ReadText(dir / "second.vars"), "$sys_alltime");
  EXPECT_GE(total, 4000);
  EXPECT_LE(total, 4100);
}

// Files far larger than their formats allow (sparse, so they take no disk):
// each reader refuses them by size before allocating, with the system's box
// or a diag line, instead of ending the process on a failed allocation.
TEST(HostileGame, HugeFilesAreRefusedBySizeInsteadOfAborting) {
  constexpr uintmax_t kHuge = uintmax_t(1) << 42;  // 4 TiB
  auto huge = [&](const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test::WriteText(path, "");
    std::filesystem::resize_file(path, kHuge);
  };
  TempDir dir("hostile_huge");
  MakeGame(dir, "$g = 1;\nTitle(){\nSetSysParam($sys_seen, 1);\nPrint(a);\nwhile(1){ Wait(100); }\n}\n");
  GameRun first = RunGame(dir, "first", {"--until", "500"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Data files and read flags that are too large: diag lines, and the game
  // starts as from damaged files.
  huge(dir / "game/dat_c/system.dat");
  huge(dir / "game/dat/game.dat");
  huge(dir / "game/sce/start.sf0");
  GameRun r = RunGame(dir, "data", {"--until", "500"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.log, "diag\tsystem data ./dat_c/system.dat is larger than")) << r.log;
  EXPECT_TRUE(Has(r.log, "diag\tinitial globals ./dat/game.dat is larger than")) << r.log;
  EXPECT_TRUE(Has(r.log, "diag\tread flags ./sce/start.sf0 is larger than")) << r.log;
  EXPECT_EQ(Value(r.vars, "$g"), "1");
  // A script too large: the box that it cannot be opened, and the run ends.
  huge(dir / "game/sce/zbig.sce");
  std::filesystem::remove(dir / "game/dat_c/system.dat");
  r = RunGame(dir, "script", {"--until", "500"});
  EXPECT_EQ(r.exitCode, 255) << r.err;
  EXPECT_TRUE(Has(r.log, "diag\tscript ./sce/zbig.sce is larger than")) << r.log;
  EXPECT_TRUE(Has(r.log, "box\t./sce/zbig.sce\tスクリプトファイルが開けませんでした。\tok\n")) << r.log;
  // The input script of the command line: one error line, exit code 2.
  huge(dir / "input.txt");
  std::filesystem::remove(dir / "game/sce/zbig.sce");
  r = RunGame(dir, "input", {"--input", dir / "input.txt"});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_TRUE(Has(r.err, "input.txt: larger than")) << r.err;
}

// A run killed while writing leaves "<file>.tmp<pid>" behind; the next start
// removes them: those of the data folders (all but its own, under the lock),
// and the read flags' beside the scripts when their process no longer exists.
TEST(HostileGame, TemporaryFilesOfEndedRunsAreRemovedAtStart) {
  TempDir dir("hostile_tmp");
  MakeGame(dir, "Title(){\nwhile(1){ Wait(100); }\n}\n");
  ASSERT_EQ(RunGame(dir, "first", {"--until", "100"}).exitCode, 0);
  int pidMax = std::stoi(ReadText("/proc/sys/kernel/pid_max"));
  std::string gone = std::to_string(pidMax + 1);  // no process can have this id
  std::string alive = std::to_string(::getpid());
  const std::vector<std::string> leftovers = {"game/dat_c/system.dat.tmp" + gone, "game/dat/game.dat.tmp" + gone,
                                              "game/sce/start.sf0.tmp" + gone};
  const std::vector<std::string> kept = {"game/sce/start.sf0.tmp" + alive, "game/dat_c/notes.tmp12x",
                                         "game/dat_c/notes.tmp", "game/sce/other.txt"};
  for (const auto& f : leftovers) WriteText(dir / f, "half");
  for (const auto& f : kept) WriteText(dir / f, "mine");
  GameRun r = RunGame(dir, "second", {"--until", "100"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const auto& f : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
  EXPECT_TRUE(Has(r.log, "diag\tremoved 1 temporary file(s) left in ./sce by ended runs")) << r.log;
}

// Headless SIGTERM ends the run as the window's quit does: exit code 0, the
// variable dump, the system data.
TEST(HostileGame, TerminationSignalEndsAHeadlessRunInOrder) {
  TempDir dir("hostile_term");
  MakeGame(dir, "$n = 0;\nTitle(){\nwhile(1){ $n += 1; }\n}\n");
  pid_t pid = test::Start(
      {SceBinary(), "--headless", "--game", dir / "game", "--trace", dir / "trace", "--dump-vars", dir / "end.vars"});
  for (int i = 0; i < 400 && ReadText(dir / "trace").size() < 1000; ++i) usleep(25000);
  ASSERT_GE(ReadText(dir / "trace").size(), 1000u) << "the game did not start";
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(Number(ReadText(dir / "end.vars"), "$n"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "game/dat_c/system.dat"));
}

// A first start that indexes 30,000 functions drains the messages as it goes:
// a quit (here --until at the second virtual millisecond, reached within the
// build) ends the run in order, with the variable dump, but writes no system
// data, since half a program index would be kept for good. The next start
// builds the whole index.
TEST(HostileGame, AQuitDuringALongFirstStartIsHonouredWithoutKeepingHalfAnIndex) {
  TempDir dir("hostile_build");
  std::string functions;
  for (int i = 0; i < 30000; ++i) functions += "F" + std::to_string(i) + "(){\n$x = 1;\n}\n";
  MakeGame(dir, "$g = 1;\nTitle(){\nSetSysParam($sys_seen, 1);\nwhile(1){ Wait(100); }\n}\n" + functions);
  GameRun quit = RunGame(dir, "quit", {"--until", "1"});
  ASSERT_EQ(quit.exitCode, 0) << quit.err;
  EXPECT_TRUE(Has(quit.vars, "[system]\n$sys_scriptfolder=./sce\n")) << quit.vars.substr(0, 200);
  EXPECT_FALSE(Has(quit.vars, "\nF29999=")) << "the build ran to its end";
  EXPECT_FALSE(std::filesystem::exists(dir / "game/dat_c/system.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir / "game/dat/game.dat"));

  GameRun whole = RunGame(dir, "whole", {"--until", "1000"});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_TRUE(Has(whole.vars, "\nF29999=./sce/start.sce:")) << whole.vars.substr(0, 200);
  EXPECT_EQ(Value(whole.vars, "$sys_seen"), "1");
  EXPECT_TRUE(std::filesystem::exists(dir / "game/dat_c/system.dat"));
}

// Decoded pictures share one memory budget, [limits] picture_memory_mb in the
// player's settings (here named with --settings). With 64 MiB and pictures of
// 16 MiB each, three fit beside the runtime's own surfaces: the others get
// the load-failure box with their name and one diag line, and the game goes on.
// Layers that are deleted give their memory back. Without the setting, or
// with a value it refuses, the default of 1024 MiB holds all of them.
TEST(HostileGame, PicturesPastTheMemoryBudgetGetTheLoadFailureBox) {
  TempDir dir("hostile_budget");
  {
    FileSystem fs;
    std::filesystem::create_directories(dir / "game");
    CGfb big;
    ASSERT_TRUE(big.Create(2048, 2048));  // 16 MiB decoded, a few KiB packed
    ASSERT_EQ(big.Save(fs, dir / "game/big.gfb"), 1);
  }
  std::string title = "Title(){\n";
  for (int id = 1; id <= 6; ++id) title += "AddLayer(" + std::to_string(id) + ",./big.gfb,0,0,0,0,0,DRAW_NORMAL);\n";
  title += "Del(1,2,DRAW_NONE,0);\nAddLayer(7,./big.gfb,0,0,0,0,0,DRAW_NORMAL);\n";
  title += "AddLayer(8,./big.gfb,0,0,0,0,0,DRAW_NORMAL);\nAddLayer(9,./big.gfb,0,0,0,0,0,DRAW_NORMAL);\n";
  title += "SetSysParam($sys_after, 1);\nwhile(1){ Wait(100); }\n}\n";
  MakeGame(dir, title);
  struct Case {
    const char* settings;  // null: no --settings
    int refused;           // of the nine pictures
    const char* stderrPart;
  };
  const Case cases[] = {
      {"[limits]\npicture_memory_mb = 64\n", 4, ""},
      {nullptr, 0, ""},
      {"[limits]\npicture_memory_mb = 0\n", 0, "'limits.picture_memory_mb' must be a number of MiB from 1"},
  };
  int run = 0;
  for (const Case& c : cases) {
    std::vector<std::string> extra{"--until", "3000"};
    if (c.settings) {
      std::string path = dir / ("settings" + std::to_string(run) + ".toml");
      WriteText(path, c.settings);
      extra.insert(extra.end(), {"--settings", path});
    }
    std::filesystem::remove_all(dir / "game/dat_c");
    GameRun r = RunGame(dir, "run" + std::to_string(run++), extra);
    const std::string label = c.settings ? c.settings : "(none)";
    ASSERT_EQ(r.exitCode, 0) << label << r.err;
    size_t boxes = 0;
    for (size_t at = 0; (at = r.log.find("box\tレイヤーのロードに失敗\t./big.gfb\t", at)) != std::string::npos; ++at)
      ++boxes;
    EXPECT_EQ(boxes, size_t(c.refused)) << label << r.log;
    EXPECT_EQ(Has(r.log, "diag\tpicture ./big.gfb not loaded: the pictures in memory would pass 64 MiB"),
              c.refused > 0)
        << label << r.log;
    EXPECT_EQ(Value(r.vars, "$sys_after"), "1") << label;
    EXPECT_TRUE(Has(r.err, c.stderrPart)) << label << r.err;
  }
}

// System data and read flags that cannot be written (the targets are folders,
// which fails even for root): one box for the player per run, a diag line per failure.
TEST(HostileGame, AFailedSaveIsToldToThePlayerOnce) {
  TempDir dir("hostile_save");
  MakeGame(dir, "Title(){\nPrint(a);\nEndScript();\n}\n");
  std::filesystem::create_directories(dir / "game/dat_c/system.dat");
  std::filesystem::create_directories(dir / "game/sce/start.sf0");
  GameRun r = RunGame(dir, "a", {"--until", "300"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  size_t boxes = 0;
  for (size_t at = 0; (at = r.log.find("box\tError\tデータを保存できませんでした。", at)) != std::string::npos; ++at)
    ++boxes;
  EXPECT_EQ(boxes, 1u) << r.log;
  EXPECT_TRUE(Has(r.log, "diag\tcannot write ./dat_c/system.dat")) << r.log;
  EXPECT_TRUE(Has(r.log, "diag\tcannot write ./sce/start.sf0")) << r.log;
}

// With no Title, or a Title that fails and ends at once, the error box used to
// come back at every restart (thousands a second); now the game shows what it
// showed once and the runtime waits for the player to quit: a longer run shows
// no more boxes.
TEST(HostileGame, AGameThatEndsAtOnceAfterAnErrorShowsItsBoxOnce) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"NoTitle(){\n}\n", "box\tTitle\tcall : 指定の関数が見つかりません\tok\n"},
      {"Title(){\ncall(Missing);\n}\n", "box\tMissing\tcall : 指定の関数が見つかりません\tok\n"},
  };
  for (const auto& [script, box] : cases) {
    std::vector<size_t> counts;
    for (const char* until : {"1000", "5000"}) {
      TempDir dir("hostile_boxes");
      MakeGame(dir, script);
      GameRun r = RunGame(dir, "a", {"--until", until});
      EXPECT_EQ(r.exitCode, 0) << r.err;
      size_t n = 0;
      for (size_t at = 0; (at = r.log.find(box, at)) != std::string::npos; ++at) ++n;
      counts.push_back(n);
      EXPECT_TRUE(Has(r.log, "diag\tthe game ended at once after an error: waiting for the player to quit")) << r.log;
    }
    EXPECT_GE(counts[0], 1u) << script;
    EXPECT_LE(counts[0], 2u) << script;
    EXPECT_EQ(counts[0], counts[1]) << script;
  }
}

// An empty pack says "file count is 0" on the picture path as on the sound path.
TEST(HostileGame, AnEmptyPackIsReportedOnThePictureAndTheSoundPath) {
  TempDir dir("hostile_pack");
  MakeGame(dir,
           "Title(){\nAddLayer(1, ./gfb/chara/a.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL);\n"
           "PlaySound(8, ./ogg/se/a.ogg, 0, 0);\nwhile(1){ Wait(100); }\n}\n");
  WriteText(dir / "game/system.sce",
            "SetSysParam($sys_scriptfolder,./sce);\nSetSysParam($sys_eff,1);\n"
            "SetSysParam($sys_effvol,5000);\n");
  const char kEmptyPack[12] = {'G', 'P', 'K', '2', 8, 0, 0, 0, 0, 0, 0, 0};
  for (const char* pack : {"game/gfb/chara", "game/ogg/se"}) {
    std::filesystem::create_directories((dir.path() / pack).parent_path());
    std::ofstream(dir / pack, std::ios::binary).write(kEmptyPack, sizeof kEmptyPack);
  }
  GameRun r = RunGame(dir, "a", {"--until", "500"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  size_t n = 0;
  for (size_t at = 0; (at = r.log.find("\tファイルカウントが0です\t", at)) != std::string::npos; ++at) ++n;
  EXPECT_EQ(n, 2u) << r.log;
}

// The lock lives in the runtime directory, or in a folder of the user's own
// with mode 0700, and is removed at the end; a folder others may enter is not used.
TEST(HostileGame, TheLockIsPrivateAndRemovedAtExit) {
  TempDir dir("hostile_lock");
  MakeGame(dir, "Title(){\nwhile(1){ Wait(100); }\n}\n");
  auto locks = [](const std::filesystem::path& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().filename().string().starts_with("sce-") && e.path().extension() == ".lock") ++n;
    return n;
  };
  std::string runtime = dir / "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  pid_t pid = test::Start({SceBinary(), "--headless", "--game", dir / "game", "--until", "100000000"});
  int seen = 0;
  for (int i = 0; i < 400 && (seen = locks(runtime)) == 0; ++i) usleep(25000);
  EXPECT_EQ(seen, 1);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(locks(runtime), 0) << "the lock file stays behind";

  // No runtime directory: a folder of this user's own in the temporary directory.
  unsetenv("XDG_RUNTIME_DIR");
  std::string temp = dir / "tmp";
  std::filesystem::create_directories(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  GameRun r = RunGame(dir, "own", {"--until", "100"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::filesystem::path own = dir.path() / "tmp" / ("sce-" + std::to_string(::getuid()));
  ASSERT_TRUE(std::filesystem::is_directory(own));
  EXPECT_EQ(std::filesystem::status(own).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(locks(own), 0);
  // Others may enter it: not used, and the game still runs.
  std::filesystem::permissions(own, std::filesystem::perms::all);
  r = RunGame(dir, "open", {"--until", "100"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(r.log, "is not a folder of this user's alone (mode 0700)")) << r.log;
  unsetenv("TMPDIR");
}

// Headless strictness: results that cannot be written fail the run at once.
TEST(HostileGame, UnwritableOutputsAndImpossibleRunsAreRefused) {
  TempDir dir("hostile_args");
  MakeGame(dir, "Title(){\nwhile(1){ Wait(100); }\n}\n");
  const std::string nowhere = dir / "missing/dir/out";
  WriteText(dir / "jpeg_shot.txt", "at 10 screenshot " + (dir / "shot.jpg") + "\n");
  WriteText(dir / "lost_shot.txt", "at 10 screenshot " + nowhere + ".png\n");
  const std::vector<std::vector<std::string>> refused = {
      {"--log", nowhere + ".log"},
      {"--trace", nowhere + ".trace"},
      {"--dump-vars", nowhere + ".vars"},
      {"--audio-out", nowhere + ".wav"},
      {"--text-out", nowhere + ".jsonl"},
      {"--text-out", dir / "game"},  // a folder
      {"--until", "-5"},
      {"--until", "3000000001"},
      {"--input", dir / "jpeg_shot.txt"},
  };
  for (const auto& extra : refused) {
    std::vector<std::string> args{SceBinary(), "--headless", "--game", dir / "game"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunProgramWithin(args, kHangSeconds);
    EXPECT_EQ(r.exitCode, 2) << extra[0] << " " << extra[1] << ": " << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  }
  auto range = RunProgramWithin({SceBinary(), "--headless", "--game", dir / "game", "--until", "-5"}, kHangSeconds);
  EXPECT_TRUE(Has(range.stderrText, "not in range 0 to 3000000000")) << range.stderrText;
  auto shot = RunProgramWithin({SceBinary(), "--headless", "--game", dir / "game", "--until", "1000", "--input",
                                dir / "lost_shot.txt", "--dump-vars", dir / "v.txt"},
                               kHangSeconds);
  EXPECT_EQ(shot.exitCode, 2) << shot.stderrText;
  EXPECT_TRUE(Has(shot.stderrText, "cannot write the screenshot")) << shot.stderrText;
}

}  // namespace
}  // namespace sce
