// The author's quick start in the README is run as it stands: its two
// script files and its commands are taken from the README, so that the
// minimal game it shows keeps working and the README keeps telling the truth.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

// The fenced blocks that follow a "<!-- quick-start: NAME -->" line, by NAME.
std::map<std::string, std::string> QuickStartBlocks(const std::string& readme) {
  std::map<std::string, std::string> blocks;
  const std::string marker = "<!-- quick-start: ";
  for (size_t at = 0; (at = readme.find(marker, at)) != std::string::npos;) {
    at += marker.size();
    const size_t nameEnd = readme.find(" -->", at);
    const std::string name = readme.substr(at, nameEnd - at);
    const size_t open = readme.find("```\n", nameEnd);
    const size_t close = readme.find("\n```", open + 4);
    if (open == std::string::npos || close == std::string::npos) break;
    blocks[name] = readme.substr(open + 4, close - open - 4 + 1);
    at = close;
  }
  return blocks;
}

TEST(QuickStart, TheMinimalGameOfTheReadmeRuns) {
  auto blocks = QuickStartBlocks(ReadText(test::SourceDir() + "/README.md"));
  ASSERT_EQ(blocks.size(), 3u) << "the README's quick start lost a block";
  TempDir dir("quick_start");
  WriteText(dir / "system.txt", blocks["system.txt"]);
  WriteText(dir / "title.txt", blocks["title.txt"]);
  // "any 800 x 600 black picture"
  const std::vector<uint32_t> black(800 * 600, 0);
  ASSERT_TRUE(WritePngRgb(dir / "black.png", black.data(), 800, 600));
  std::filesystem::create_directory_symlink(test::BinaryDir(), dir.path() / "build");
  // The commands as a reader would paste them, stopping at the first that fails.
  WriteText(dir / "commands.sh", "set -e\ncd '" + dir.path().string() + "'\n" + blocks["commands"]);
  auto r = test::RunProgram({"/bin/sh", dir / "commands.sh"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText << "\n" << ReadText(dir / "run.log");
  // Exactly the three files the README names, and what the run made of them.
  for (const char* file : {"mygame/system.sce", "mygame/sce/title.sce", "mygame/gfb/bg/black.gfb"})
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / file)) << file;
  EXPECT_NE(ReadText(dir / "end.txt").find("\n$sys_bgmvol=8000\n"), std::string::npos) << ReadText(dir / "end.txt");
  EXPECT_EQ(ReadText(dir / "run.log").find("box\t"), std::string::npos) << ReadText(dir / "run.log");
}

}  // namespace
}  // namespace sce
