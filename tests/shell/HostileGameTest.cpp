// The headless binary on hostile games and hostile surroundings: scripts that
// used to freeze or silently end every start, files too large to read, a
// game directory that cannot be written, leftovers of killed runs, signals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  EXPECT_TRUE(Has(first.log, "diag\tstray '}' before the first function: ./sce/start.sce line 2")) << first.log;
  EXPECT_TRUE(std::filesystem::exists(dir / "game/dat/game.dat"));
  // Two runs of two seconds each.
  long total = Number(ReadText(dir / "second.vars"), "$sys_alltime");
  EXPECT_GE(total, 4000);
  EXPECT_LE(total, 4100);
}

}  // namespace
}  // namespace sce
