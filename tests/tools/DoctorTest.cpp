// scetool doctor: the sample game is clean; a broken game folder with one
// fault of each kind gets each reported at its file and line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/SampleGame.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind. The code stays -1 when the command did not end by an
// ordinary exit, so no expected exit code can match it by accident.
struct DoctorRun {
  int code = -1;
  std::vector<std::string> lines;
};

// Goes through the shell because the findings are on standard output, which RunProgram does not
// capture. The scratch directory should lie outside the game folder, as it does in these tests, so
// that doctor.txt is not among the files being checked.
DoctorRun Doctor(const std::string& game, const std::string& scratch) {
  std::string out = scratch + "/doctor.txt";
  int status = std::system(("'" + BinaryDir() + "/scetool' doctor '" + game + "' >'" + out + "' 2>/dev/null").c_str());
  DoctorRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
  std::istringstream text(ReadText(out));
  // Empty output gives no lines at all, and a final newline adds no empty one: "a\nb\n" becomes
  // two entries. The clean-game test and the count of findings both rely on this.
  for (std::string line; std::getline(text, line);) r.lines.push_back(line);
  return r;
}

// One text of all findings, a newline after each, used for failure messages and for searches that
// do not care which line matches.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(Doctor, TheSampleGameIsClean) {
  TempDir dir("doctor_demo");
  ASSERT_EQ(SampleGameInto(dir / "game").exitCode, 0);
  DoctorRun r = Doctor(dir / "game", dir.path());
  EXPECT_EQ(r.code, 0) << Joined(r.lines);
  EXPECT_TRUE(r.lines.empty()) << Joined(r.lines);
}

TEST(Doctor, ReportsEachFaultOfABrokenGameAtItsLine) {
  // The fixture below is tied to the expected table by its line numbers: adding or removing a
  // script line shifts every finding after it, so change both together.
  TempDir dir("doctor_broken");
  std::string game = dir / "game";
  WriteText(game + "/system.sce", "SetSysParam($sys_scriptfolder,./sce);\r\n");
  // A key without a value, which is the fault expected at sce.toml:1.
  WriteText(game + "/sce.toml", "title = \n");
  // A 1 x 1 BMP turned into the black background by the tool.
  std::string bmp = std::string("BM") + std::string("\x3a\0\0\0\0\0\0\0\x36\0\0\0", 12) +
                    std::string("\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0", 24) +
                    std::string(20, '\0');
  // The string lengths are given outright because the data is full of zero bytes, which would end
  // a plain literal. They add up to 2 + 12 + 24 + 20 = 58 bytes, the 0x3a in the header; the last
  // 20 are 16 zero header bytes and one black pixel padded to 4.
  WriteText(dir / "black.bmp", bmp);
  fs::create_directories(game + "/gfb/bg");
  ASSERT_EQ(
      RunProgram({BinaryDir() + "/scetool", "-q", "image", dir / "black.bmp", game + "/gfb/bg/Black.gfb"}).exitCode, 0);
  // The file exists, so it gets past the "not found" check and fails only when it is decoded.
  WriteText(game + "/gfb/bg/broken.gfb", "GFB not really a picture");
  WriteText(game + "/sce/title.sce",
            "Title(){\r\n"                                                    // 1
            "  Wait(10)\r\n"                                                  // 2: missing ";"
            "  Wait(20);\r\n"                                                 // 3
            "  Frobnicate(1);\r\n"                                            // 4: unknown command
            "  AddLayer(0,./gfb/bg/nothere.gfb,0,0,0,0,0,DRAW_NORMAL);\r\n"   // 5: missing file
            "  AddLayer(0,.\\GFB\\BG\\black.gfb,0,0,0,0,0,DRAW_BOGUS);\r\n"   // 6: bad draw mode (file found)
            "  label:again;\r\n"                                              // 7
            "  label:again;\r\n"                                              // 8: duplicate label
            "  goto(nowhere);\r\n"                                            // 9: missing target
            "  AddLayer(0,./gfb/bg/broken.gfb,0,0,0,0,0,DRAW_NORMAL);\r\n"    // 10: does not decode
            "}\r\n"                                                           // 11
            "Other(){\r\n"                                                    // 12
            "  if($a==1){\r\n"                                                // 13
            "    Wait(1);\r\n"                                                // 14
            "}\r\n");                                                         // 15
  WriteText(game + "/sce/more.sce", "Other(){\r\n  Wait(1);\r\n}\r\n}\r\n");  // 4: stray "}"

  DoctorRun r = Doctor(game, dir.path());
  EXPECT_EQ(r.code, 1);
  // Pairs of line start and a text found later in the same line. The empty text for sce.toml
  // accepts whatever the message says. Two rows share title.sce:12 because that line has two
  // separate faults.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"sce.toml:1:", ""},
      {"sce/title.sce:2: ", "missing \";\""},
      {"sce/title.sce:4: ", "unknown command \"Frobnicate\""},
      {"sce/title.sce:5: ", "nothere.gfb\" not found"},
      {"sce/title.sce:6: ", "unknown draw mode \"DRAW_BOGUS\""},
      {"sce/title.sce:8: ", "label \"again\" is already defined at sce/title.sce:7"},
      {"sce/title.sce:9: ", "no function or label \"nowhere\""},
      {"sce/title.sce:10: ", "broken.gfb\" does not decode"},
      {"sce/title.sce:12: ", "never closed"},  // the function's brace: the "}" of line 15 closes the if
      {"sce/title.sce:12: ", "function \"Other\" is already defined at sce/more.sce:1"},  // listed first
      {"sce/more.sce:4: ", "with no \"{\" open"},
  };
  std::string all = Joined(r.lines);
  // The order of the findings is left open: each row searches all lines, and rfind(place, 0) == 0
  // holds only where the line begins with the place.
  for (const auto& [place, what] : expected) {
    bool found = false;
    for (const std::string& line : r.lines)
      found = found || (line.rfind(place, 0) == 0 && line.find(what) != std::string::npos);
    EXPECT_TRUE(found) << place << what << "\n" << all;
  }
  // Nothing else: the good lines and the black background are not reported.
  EXPECT_EQ(r.lines.size(), expected.size()) << all;
  EXPECT_EQ(all.find(":3: "), std::string::npos) << all;
}

// An existing but empty folder is a game with faults and gives exit code 1.
TEST(Doctor, NamesTheFilesTheRuntimeNeeds) {
  TempDir dir("doctor_empty");
  fs::create_directories(dir / "game");
  DoctorRun r = Doctor(dir / "game", dir.path());
  EXPECT_EQ(r.code, 1);
  std::string all = Joined(r.lines);
  EXPECT_NE(all.find("system.sce: missing"), std::string::npos) << all;
  EXPECT_NE(all.find("black.gfb is missing"), std::string::npos) << all;
  EXPECT_NE(all.find("Title"), std::string::npos) << all;

  // A folder that does not exist cannot be checked at all, which is exit code 2 and not the 1 of
  // reported faults.
  EXPECT_EQ(RunProgram({BinaryDir() + "/scetool", "doctor", dir / "nowhere"}).exitCode, 2);
}

}  // namespace
}  // namespace sce::test
