// A tiny game run by the headless binary: first start, the program index,
// calls across files, loops, switches, Random, EndScript back to the title,
// and the data files that make a second start skip the first-start work.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/TestSupport.h"

namespace sce {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

const char* const kMain = R"($g = 10;
$trace = 0;
$second = -1;
Title(){
  if($sys_round == 1){
    SetSysParam($sys_round, 2);
    $second = $IsTitle;
    SetPageHook();
  }
  $trace = 1;
  call(Work);
  $i = 0;
  while(1){ $i += 1; if($i == 5){ break; } }
  sw($i){
    case(4); $trace = 0;
    case(5); $trace = $trace * 10 + 4;
    case(6); $trace = 0;
  }
  goto(there);
  $trace = 0;
  label:there;
  $r = Random(5);
  if($r < 5){ $trace = $trace * 10 + 5; }
  SetSysParam($sys_r_trace, $trace);
  SetSysParam($sys_r_i, $i);
  SetSysParam($sys_round, 1);
  EndScript();
}
)";

const char* const kWork = R"(Work(){
  $trace = $trace * 10 + 2;
  if(1){ $trace = $trace * 10 + 3; return; }
  $trace = 0;
}
)";

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

std::string Crlf(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class FixtureGame : public ::testing::Test {
 protected:
  FixtureGame() : dir_("script_fixture") {
    WriteText(dir_ / "game/system.sce",
              Crlf("SetSysParam($sys_scriptfolder, ./scr);\nSetSysParam($sys_round, 0);\n$from_system = 7;\n"));
    WriteText(dir_ / "game/scr/main.sce", Crlf(kMain));
    WriteText(dir_ / "game/scr/work.sce", Crlf(kWork));
  }

  // Runs the game and returns the variable dump.
  std::string Run(const std::string& tag) {
    auto r =
        test::RunProgram({test::SceBinary(), "--headless", "--game", dir_ / "game", "--until", "3000", "--dump-vars",
                          dir_ / (tag + ".vars"), "--log", dir_ / (tag + ".log"), "--trace", dir_ / (tag + ".trace")});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    return ReadText(dir_ / (tag + ".vars"));
  }
  static bool Has(const std::string& dump, const std::string& line) {
    return dump.find("\n" + line + "\n") != std::string::npos;
  }

  TempDir dir_;
};

TEST_F(FixtureGame, FirstStartSecondStartAndRebuild) {
  std::string first = Run("first");
  for (const char* line : {"$sys_r_trace=12345", "$sys_r_i=5", "$sys_round=2", "$sys_scriptfolder=./scr", "[scope0]",
                           "$g=10", "$from_system=7", "$IsTitle=0", "$second=0", "scope=1"}) {
    EXPECT_TRUE(Has(first, line)) << line << "\n" << first;
  }
  EXPECT_NE(first.find("\nTitle=./scr/main.sce:"), std::string::npos) << first;
  EXPECT_NE(first.find("\nthere=./scr/main.sce:"), std::string::npos) << first;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "game/dat_c/system.dat"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "game/dat/game.dat"));
  EXPECT_NE(ReadText(dir_ / "first.trace").find("call(Work)"), std::string::npos);
  // The fixture has no pictures (their boxes and "missing file" lines are
  // expected); the script itself raises none.
  const std::string log = ReadText(dir_ / "first.log");
  for (const char* fragment : {"call :", "goto :", "大カッコ", "計算構文", "演算結果", "スクリプト", "ネスト",
                               "unknown command", "to a missing", "runs on", " at ./scr/"})
    EXPECT_EQ(log.find(fragment), std::string::npos) << fragment << "\n" << log;

  // A second start takes the variables and the index from the system data,
  // and does not run the system script again; but scripts that changed since
  // the index was built (an edit, a new file) have it built again, and the
  // initial globals with it.
  WriteText(dir_ / "game/system.sce", Crlf("SetSysParam($sys_scriptfolder, ./scr);\nSetSysParam($sys_marker, 1);\n"));
  std::string main = Crlf(kMain);
  main.replace(main.find("$g = 10"), 7, "$g = 99");
  WriteText(dir_ / "game/scr/main.sce", main);
  WriteText(dir_ / "game/scr/extra.sce", "Extra(){ }\r\n");
  std::string second = Run("second");
  EXPECT_TRUE(Has(second, "$g=99")) << second;
  EXPECT_TRUE(Has(second, "$sys_r_trace=12345")) << second;
  EXPECT_EQ(second.find("$sys_marker"), std::string::npos) << second;
  EXPECT_NE(second.find("\nExtra=./scr/extra.sce:"), std::string::npos) << second;

  // Without the system data file the system script runs and the index is built again.
  std::filesystem::remove(dir_ / "game/dat_c/system.dat");
  std::string third = Run("third");
  EXPECT_TRUE(Has(third, "$sys_marker=1")) << third;
  EXPECT_NE(third.find("\nExtra=./scr/extra.sce:"), std::string::npos) << third;
  EXPECT_TRUE(Has(third, "$sys_r_trace=12345")) << third;
  EXPECT_TRUE(Has(third, "$g=99")) << third;  // the initial globals file is kept
}

// Scripts edited after the first start so that offsets move: the next start
// notices it from the stamp beside the system data, builds the index again
// (one diag line), and calls and gotos land on the statements they name; the
// player's settings stay. An unchanged game is not indexed again.
TEST_F(FixtureGame, ChangedScriptsGetTheirIndexBuiltAgainAndSettingsStay) {
  const std::string v1 =
      "Title(){\n  SetSysParam($sys_kept, 42);\n  call(Work);\n  goto(late);\n"
      "  SetSysParam($sys_r_late, 0);\n  label:late;\n  SetSysParam($sys_r_late, 1);\n  EndScript();\n}\n";
  WriteText(dir_ / "game/scr/main.sce", Crlf(v1));
  WriteText(dir_ / "game/scr/work.sce", Crlf("Work(){\n  SetSysParam($sys_r_work, 1);\n}\n"));
  std::string first = Run("stamp1");
  EXPECT_TRUE(Has(first, "$sys_kept=42")) << first;
  EXPECT_TRUE(Has(first, "$sys_r_work=1")) << first;
  EXPECT_TRUE(Has(first, "$sys_r_late=1")) << first;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "game/dat_c/scripts.stamp"));

  // An unchanged game: no rebuild.
  Run("stamp2");
  EXPECT_EQ(ReadText(dir_ / "stamp2.log").find("built again"), std::string::npos) << ReadText(dir_ / "stamp2.log");

  // The setting is no longer written by the script; statements inserted
  // before the label and a function inserted before Work move both, so that
  // the old offsets would land in the new statements.
  std::string v2 = v1;
  v2.erase(v2.find("  SetSysParam($sys_kept"), v2.find("  call(Work)") - v2.find("  SetSysParam($sys_kept"));
  std::string block;
  for (int i = 0; i < 10; ++i) block += "  SetSysParam($sys_r_stale, 1);\n";
  v2.insert(v2.find("  SetSysParam($sys_r_late, 0);"), block);
  // System variables outlive a run: the new version records under new names.
  ReplaceAll(v2, "$sys_r_", "$sys_s_");
  WriteText(dir_ / "game/scr/main.sce", Crlf(v2));
  WriteText(dir_ / "game/scr/work.sce",
            Crlf("Other(){\n  SetSysParam($sys_s_other, 1);\n}\nWork(){\n  SetSysParam($sys_s_work, 2);\n}\n"));
  std::string second = Run("stamp3");
  EXPECT_TRUE(Has(second, "$sys_kept=42")) << second;
  EXPECT_TRUE(Has(second, "$sys_s_work=2")) << second;
  EXPECT_TRUE(Has(second, "$sys_s_late=1")) << second;
  EXPECT_EQ(second.find("$sys_s_other"), std::string::npos) << second;
  EXPECT_EQ(second.find("$sys_s_stale"), std::string::npos) << second;
  const std::string log = ReadText(dir_ / "stamp3.log");
  EXPECT_NE(log.find("diag\tthe scripts changed since ./dat_c/scripts.stamp: the index of functions and labels "
                     "was built again"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("box\t"), log.find("box\tレイヤー")) << log;  // no script error, only the missing pictures

  // Without a stamp (data of an older version) the index is built again once.
  std::filesystem::remove(dir_ / "game/dat_c/scripts.stamp");
  std::string third = Run("stamp4");
  EXPECT_TRUE(Has(third, "$sys_s_work=2")) << third;
  EXPECT_NE(ReadText(dir_ / "stamp4.log").find("diag\tno stamp of the scripts"), std::string::npos);
  Run("stamp5");
  EXPECT_EQ(ReadText(dir_ / "stamp5.log").find("built again"), std::string::npos);
}

TEST_F(FixtureGame, DuplicateFunctionEndsTheRunWithMinusOne) {
  WriteText(dir_ / "game/scr/again.sce", "Title(){\r\n}\r\n");
  auto r = test::RunProgram(
      {test::SceBinary(), "--headless", "--game", dir_ / "game", "--until", "1000", "--log", dir_ / "dup.log"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_NE(ReadText(dir_ / "dup.log").find("同名の関数が存在します"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "game/dat_c/system.dat"));  // nothing is saved
}

// The log names the script, line and column of each fault an author makes,
// once each: an unknown command, a call or goto to a name that is not
// defined, a picture or sound that does not resolve, a statement that runs on
// into the next command for a missing ";", and braces that do not match
// (found once when the index is built, at the open brace, and again in play).
TEST_F(FixtureGame, TheLogNamesThePlaceOfEachScriptFault) {
  WriteText(dir_ / "game/system.sce", Crlf("SetSysParam($sys_scriptfolder, ./scr);\nSetSysParam($sys_bgm, 1);\n"));
  WriteText(dir_ / "game/scr/main.sce", Crlf("Title(){\n"
                                             "  Frobnicate(1);\n"
                                             "  call(Nowhere);\n"
                                             "\tgoto(nolabel);\n"
                                             "  AddLayer(5, ./gfb/none.gfb, 0, 0, 0, 0, 0, DRAW_NORMAL);\n"
                                             "  PlayBgm(./ogg/none.ogg, 0);\n"
                                             "  $x = 1\n"
                                             "    Wait(1);\n"
                                             "  call(Other);\n"
                                             "}\n"));
  WriteText(dir_ / "game/scr/work.sce", Crlf("Other(){\n  if(0){\n    $y = 1;\n"));
  auto r = test::RunProgram(
      {test::SceBinary(), "--headless", "--game", dir_ / "game", "--until", "2000", "--log", dir_ / "place.log"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string log = ReadText(dir_ / "place.log");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"unknown command \"Frobnicate\"", "./scr/main.sce:2:3"},
      {"call to a missing function \"Nowhere\"", "./scr/main.sce:3:3"},
      {"goto to a missing label \"nolabel\"", "./scr/main.sce:4:2"},
      {"missing file \"./gfb/none.gfb\"", "./scr/main.sce:5:3"},
      {"missing file \"./ogg/none.ogg\"", "./scr/main.sce:6:3"},
      {"missing \";\": the statement runs on into Wait(", "./scr/main.sce:8:5"},
      {"braces do not match", "./scr/work.sce:1:8"},
      {"braces do not match", "./scr/work.sce:2:3"},
  };
  for (const auto& [what, place] : expected) {
    int lines = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      lines += line.rfind("diag\t", 0) == 0 && line.find(what) != std::string::npos &&
               line.find(" at " + place) != std::string::npos;
    EXPECT_EQ(lines, 1) << what << " " << place << "\n" << log;
  }
  // The system's own box for the braces stays as it is.
  EXPECT_NE(log.find("\t大カッコの数が合いません\t"), std::string::npos) << log;
}

// With --verbose the same lines reach standard error, without --log.
TEST_F(FixtureGame, VerboseShowsThePlaceOnStandardError) {
  WriteText(dir_ / "game/scr/main.sce", Crlf("Title(){\n  Wait(1)\n  Wait(2);\n}\n"));
  auto r = test::RunProgram({test::SceBinary(), "--headless", "--game", dir_ / "game", "--until", "500", "--verbose"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_NE(r.stderrText.find("sce: missing \";\": the statement runs on into Wait( at ./scr/main.sce:3:3"),
            std::string::npos)
      << r.stderrText;
}

// Each --trace line: virtual ms, script, line, offset, statement.
TEST_F(FixtureGame, TraceLinesCarryTheTimeAndTheLine) {
  WriteText(dir_ / "game/scr/main.sce", Crlf("Title(){\n  $a = 1;\n  Wait(100);\n\n  $b = 2;\n}\n"));
  auto r = test::RunProgram(
      {test::SceBinary(), "--headless", "--game", dir_ / "game", "--until", "500", "--trace", dir_ / "t.trace"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string trace = ReadText(dir_ / "t.trace");
  struct Expected {
    std::string text;
    int line, offset;
    uint32_t minMs, maxMs;
  };
  const std::vector<Expected> cases = {
      {"$a = 1", 2, 12, 0, 5},
      {"Wait(100)", 3, 23, 0, 5},
      {"$b = 2", 5, 39, 100, 110},
  };
  for (const Expected& c : cases) {
    bool found = false;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
      if (f.size() != 5 || f[1] != "./scr/main.sce" || f[4] != c.text) continue;
      found = true;
      EXPECT_EQ(f[2], std::to_string(c.line)) << line;
      EXPECT_EQ(f[3], std::to_string(c.offset)) << line;
      const uint32_t ms = uint32_t(std::stoul(f[0]));
      EXPECT_GE(ms, c.minMs) << line;
      EXPECT_LE(ms, c.maxMs) << line;
    }
    EXPECT_TRUE(found) << c.text << "\n" << trace;
  }
}

TEST_F(FixtureGame, DamagedSystemDataDoesNotStopTheGame) {
  WriteText(dir_ / "game/dat_c/system.dat", std::string("ARGS    \xff\xff\xff\x7f", 12));
  std::string dump = Run("damaged");
  EXPECT_TRUE(Has(dump, "$sys_r_trace=12345")) << dump;
}

}  // namespace
}  // namespace sce
