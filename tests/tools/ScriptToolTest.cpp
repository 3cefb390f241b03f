// scetool script decode / encode: UTF-8 text for editing and back, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/SampleGame.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

class ScriptTool : public ::testing::Test {
 protected:
  // Decodes path to text and encodes the text to a file of the same extension.
  std::string RoundTrip(const std::string& path) {
    std::string text = dir / "round.txt";
    std::string back = dir / ("back" + fs::path(path).extension().string());
    RunResult decode = RunScetool({"script", "decode", path, "-o", text});
    EXPECT_EQ(decode.exitCode, 0) << path << ": " << decode.stderrText;
    RunResult encode = RunScetool({"script", "encode", text, "-o", back});
    EXPECT_EQ(encode.exitCode, 0) << path << ": " << encode.stderrText;
    return ReadText(back);
  }
  TempDir dir{"script_tool"};
};

TEST_F(ScriptTool, EveryScriptOfTheSampleGameRoundTrips) {
  std::string game = dir / "game";
  ASSERT_EQ(SampleGameInto(game).exitCode, 0);
  int scripts = 0, compiled = 0;
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".sce" && ext != ".scb") continue;
    ++scripts;
    compiled += ext == ".scb";
    EXPECT_EQ(RoundTrip(entry.path()), ReadText(entry.path())) << entry.path();
  }
  EXPECT_GE(scripts, 2);
  EXPECT_GE(compiled, 1);
}

TEST_F(ScriptTool, DecodeGivesUtf8WithLfAndEncodeGivesShiftJisWithCrLf) {
  // "Print(あ);" then a second line, in Shift-JIS with CR LF.
  WriteText(dir / "a.sce", "Title(){\r\n Print(\x82\xa0);\r\n}");
  ASSERT_EQ(RunScetool({"script", "decode", dir / "a.sce", "-o", dir / "a.txt"}).exitCode, 0);
  EXPECT_EQ(ReadText(dir / "a.txt"), "Title(){\n Print(\xe3\x81\x82);\n}");

  // An editor's CR LF and byte order mark are taken as LF and dropped.
  WriteText(dir / "b.txt", "\xEF\xBB\xBFTitle(){\r\n Print(\xe3\x81\x82);\n}");
  ASSERT_EQ(RunScetool({"script", "encode", dir / "b.txt", "-o", dir / "b.sce"}).exitCode, 0);
  EXPECT_EQ(ReadText(dir / "b.sce"), "Title(){\r\n Print(\x82\xa0);\r\n}");
}

TEST_F(ScriptTool, OddLineEndsAndTheHeaderLookalikeComeBackUnchanged) {
  const std::vector<std::string> cases = {
      "a;\nb;\r\nc;\rd;",       // bare LF and bare CR: line ends kept as they are
      "//scetool: mine\r\na;",  // the script's own first line looks like the header
      "",                       // empty
      "x;\r\n\r\n",             // ends with line ends
  };
  for (const std::string& original : cases) {
    WriteText(dir / "odd.sce", original);
    EXPECT_EQ(RoundTrip(dir / "odd.sce"), original) << original;
  }
}

TEST_F(ScriptTool, CompiledScriptsKeepTheirInversion) {
  WriteText(dir / "s.txt", "Title(){\n Print(\xe3\x81\x82);\n}\n");
  for (const char* flag : {"--invert", "--no-invert"}) {
    ASSERT_EQ(RunScetool({"script", "encode", dir / "s.txt", "-o", dir / "s.scb", flag}).exitCode, 0) << flag;
    std::string compiled = ReadText(dir / "s.scb");
    EXPECT_EQ(compiled.substr(0, 4), "GLPK");
    EXPECT_EQ(compiled[8] != 0, std::string(flag) == "--invert");
    EXPECT_EQ(RoundTrip(dir / "s.scb"), compiled) << flag;
    RunResult decode = RunScetool({"script", "decode", dir / "s.scb", "-o", dir / "d.txt"});
    ASSERT_EQ(decode.exitCode, 0);
    EXPECT_EQ(ReadText(dir / "d.txt"), std::string("//scetool: glpk=") +
                                           (std::string(flag) == "--invert" ? "inverted" : "plain") +
                                           "\nTitle(){\n Print(\xe3\x81\x82);\n}\n");
  }
}

TEST_F(ScriptTool, EncodeStopsAtTheLineAndColumnOfAnUnwritableCharacter) {
  struct Case {
    std::string text;
    std::string place;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a;\nPrint(\xf0\x9f\x98\x80);", "line 2, column 7", "no Shift-JIS form"},  // an emoji
      {"a;\n\nx\xcc\x80;", "line 3, column 2", "no Shift-JIS form"},              // a combining accent
      // U+FF5B (fullwidth left brace) is 0x81 0x6F, fine; U+2234 (therefore) is 0x81 0x88, fine;
      // U+30DD (katakana po) is 0x83 0x7C; U+30DE (ma) is 0x83 0x7D: its second byte is "}".
      {"Print(\xe3\x83\x9d\xe3\x83\x9e);", "line 1, column 8", "brace"},
      {"ok;\n\xff;", "line 2, column 1", "not UTF-8"},
      {"//scetool: bogus\na;", "line 1, column 1", "unknown setting"},
  };
  for (const Case& c : cases) {
    WriteText(dir / "bad.txt", c.text);
    fs::remove(dir / "bad.sce");
    RunResult r = RunScetool({"script", "encode", dir / "bad.txt", "-o", dir / "bad.sce"});
    EXPECT_EQ(r.exitCode, 2) << c.text;
    EXPECT_NE(r.stderrText.find(c.place), std::string::npos) << c.text << " -> " << r.stderrText;
    EXPECT_NE(r.stderrText.find(c.reason), std::string::npos) << c.text << " -> " << r.stderrText;
    EXPECT_FALSE(fs::exists(dir / "bad.sce")) << c.text;
  }
}

TEST_F(ScriptTool, DecodeStopsAtABytePairWithNoUnicodeForm) {
  // 0x85 0x40 is an unassigned pair of code page 932.
  WriteText(dir / "bad.sce", "a;\r\nPrint(\x85\x40);");
  RunResult r = RunScetool({"script", "decode", dir / "bad.sce", "-o", dir / "bad.txt"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("line 2, column 7"), std::string::npos) << r.stderrText;
  EXPECT_FALSE(fs::exists(dir / "bad.txt"));
}

}  // namespace
}  // namespace sce::test
