// A game whose scripts ship compiled as ".scb" runs like the same game with
// the ".sce" sources: same results, same program index offsets.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "platform/FileSystem.h"
#include "resource/Lzss.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

// Both games put their scripts in a scr directory, so this folder setting has to match the paths
// the test writes below.
const char* const kSystem = "SetSysParam($sys_scriptfolder, ./scr);\r\n";
// The final value proves the order of execution: Title sets $trace to 1, Work turns it into 1 * 10
// + 2 = 12, and only then is it stored in $sys_r_trace. The label stands after the call so that an
// offset inside a function body can be compared too.
const char* const kMain =
    "$trace = 0;\r\nTitle(){\r\n  $trace = 1;\r\n  call(Work);\r\n  label:after;\r\n  SetSysParam($sys_r_trace, "
    "$trace);\r\n"
    "  EndScript();\r\n}\r\n";
const char* const kWork = "Work(){\r\n  $trace = $trace * 10 + 2;\r\n}\r\n";

std::string Compile(const std::string& source, bool invert) {
  CLzss lzss;
  std::vector<uint8_t> file;
  EXPECT_TRUE(lzss.BuildGlpk(std::vector<uint8_t>(source.begin(), source.end()), invert, file));
  return std::string(file.begin(), file.end());
}

std::string RunGame(const test::TempDir& dir, const std::string& game) {
  auto r = test::RunProgram({test::SceBinary(), "--headless", "--game", dir / game, "--until", "2000", "--dump-vars",
                             dir / (game + ".vars")});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  return test::ReadText(dir / (game + ".vars"));
}

// The value of "name=value" in a dump, with the file extension taken out of the value.
std::string Entry(const std::string& dump, const std::string& name) {
  std::smatch m;
  // The leading newline anchors the name to the start of a line, so an entry on the very first
  // line of the dump would not be found. A $ in the name is escaped because a regex would
  // otherwise read it as an end anchor.
  if (!std::regex_search(dump, m, std::regex("\n" + std::regex_replace(name, std::regex("\\$"), "\\$") + "=([^\n]*)")))
    return "(missing)";
  // Turns "./scr/main.scb:" and "./scr/main.sce:" both into "./scr/main:", leaving the rest of the
  // value to be compared between the games.
  return std::regex_replace(m[1].str(), std::regex("\\.sc[eb]:"), ":");
}

TEST(CompiledScripts, RunLikeTheirSources) {
  test::TempDir dir("scb");
  test::WriteText(dir / "plain/system.sce", kSystem);
  test::WriteText(dir / "plain/scr/main.sce", kMain);
  test::WriteText(dir / "plain/scr/work.sce", kWork);
  test::WriteText(dir / "compiled/system.sce", kSystem);
  // One script is inverted and the other is not, so a single run loads both payload forms.
  test::WriteText(dir / "compiled/scr/main.scb", Compile(kMain, true));
  test::WriteText(dir / "compiled/scr/work.scb", Compile(kWork, false));

  std::string plain = RunGame(dir, "plain"), compiled = RunGame(dir, "compiled");
  EXPECT_EQ(Entry(plain, "$sys_r_trace"), "12") << plain;
  EXPECT_EQ(Entry(compiled, "$sys_r_trace"), "12") << compiled;
  // Checks the raw dump because Entry removes the extension and could not show that the compiled
  // file was the one loaded.
  EXPECT_NE(compiled.find("\nTitle=./scr/main.scb:"), std::string::npos) << compiled;
  for (const char* name : {"Title", "Work", "after"})
    EXPECT_EQ(Entry(compiled, name), Entry(plain, name)) << name << "\n" << plain << "\n" << compiled;
}

}  // namespace
}  // namespace sce
