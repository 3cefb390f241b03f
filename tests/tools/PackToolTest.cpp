// scetool extract / replace / diff / unpack --convert, --version and the
// system's reason in error lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/FileSystem.h"
#include "resource/PackArchive.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

// GoogleTest makes a new fixture object for each test, so each has its own directory and pack and
// may change or delete files in them without affecting the others.
class PackTool : public ::testing::Test {
 protected:
  // Packs three members of different kinds: short text, a longer binary with a capital in its
  // name, and a Shift-JIS script with CR LF. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    WriteText(dir / "src/a.txt", "alpha");
    WriteText(dir / "src/B.bin", std::string(3000, 'b'));
    WriteText(dir / "src/story.sce", "Title(){\r\n Print(\x82\xa0);\r\n}\r\n");
    ASSERT_EQ(RunScetool({"-q", "pack", dir / "src", dir / "p.gpk"}).exitCode, 0);
  }
  // Reads a member through CPackArchive and not through scetool, so what the tool wrote is checked
  // without the tool's own extract. Failures come back as marker texts that match no expected
  // content and so show up in the failed comparison.
  std::string Member(const std::string& pack, const std::string& name) {
    FileSystem files;
    CPackArchive archive(files);
    if (!archive.Open(pack)) return "<no pack>";
    int i = archive.Find(name);
    std::vector<uint8_t> data;
    if (i < 0 || !archive.ReadMember(i, data)) return "<no member>";
    return std::string(data.begin(), data.end());
  }
  TempDir dir{"pack_tool"};
};

TEST_F(PackTool, ExtractWritesTheNamedMembersOnly) {
  // The names are asked for in the wrong case on purpose; the files must come out under the
  // spelling stored in the pack, a.txt and B.bin.
  RunResult r = RunScetool({"-q", "extract", dir / "p.gpk", "A.TXT", "b.bin", "-o", dir / "out"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(ReadText(dir / "out/a.txt"), "alpha");
  EXPECT_EQ(ReadText(dir / "out/B.bin"), std::string(3000, 'b'));
  EXPECT_FALSE(fs::exists(dir / "out/story.sce"));

  // A missing name stops it before anything is written.
  r = RunScetool({"-q", "extract", dir / "p.gpk", "a.txt", "nothere", "-o", dir / "out2"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("no member \"nothere\""), std::string::npos) << r.stderrText;
  // a.txt is a valid name and comes first in the arguments, so its absence shows that all names
  // are looked up before the first write.
  EXPECT_FALSE(fs::exists(dir / "out2/a.txt"));
}

TEST_F(PackTool, ReplaceRewritesOneMemberAndKeepsTheRest) {
  // 35 bytes in place of 5, so the member changes size; the other two are read back to show that
  // they are still found and intact.
  WriteText(dir / "new.txt", "a much longer replacement for alpha");
  RunResult r = RunScetool({"-q", "replace", dir / "p.gpk", "a.txt", dir / "new.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(Member(dir / "p.gpk", "a.txt"), "a much longer replacement for alpha");
  EXPECT_EQ(Member(dir / "p.gpk", "B.bin"), std::string(3000, 'b'));
  EXPECT_EQ(Member(dir / "p.gpk", "story.sce"), "Title(){\r\n Print(\x82\xa0);\r\n}\r\n");

  // A name the pack lacks is refused unless --add, and the pack is unchanged.
  std::string before = ReadText(dir / "p.gpk");
  r = RunScetool({"-q", "replace", dir / "p.gpk", "c.txt", dir / "new.txt"});
  EXPECT_EQ(r.exitCode, 2);
  // Compares the whole file byte for byte, so even a rewrite with equal members would have to be
  // identical to pass.
  EXPECT_EQ(ReadText(dir / "p.gpk"), before);
  ASSERT_EQ(RunScetool({"-q", "replace", "--add", dir / "p.gpk", "c.txt", dir / "new.txt"}).exitCode, 0);
  EXPECT_EQ(Member(dir / "p.gpk", "c.txt"), "a much longer replacement for alpha");

  // A missing replacement file: the reason, and no temporary file left.
  r = RunScetool({"-q", "replace", dir / "p.gpk", "a.txt", dir / "gone.txt"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("cannot read " + dir / "gone.txt" + ": No such file or directory"), std::string::npos)
      << r.stderrText;
  // Looks at the directory that holds the pack, not into its subfolders.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PackTool, DiffComparesPacksAndFoldersByMemberAndContent) {
  // The pack was made from this very folder, so nothing differs and the exit code is 0. Below,
  // differences give 1 and an operand that cannot be read gives 2.
  RunResult same = RunScetool({"diff", dir / "p.gpk", dir / "src"});
  EXPECT_EQ(same.exitCode, 0) << same.stderrText;

  // One change of each kind: a.txt goes from 5 to 7 bytes, new.txt is only in the folder and B.bin
  // only in the pack. story.sce stays equal and must not be listed.
  WriteText(dir / "src/a.txt", "changed");
  WriteText(dir / "src/new.txt", "x");
  fs::remove(dir / "src/B.bin");
  std::string out = dir / "diff.txt";
  // Run through the shell to catch standard output, since RunScetool returns only standard error.
  // In these expressions "/" binds tighter than "+", so each path is complete before it is joined
  // to the text.
  int code = std::system(
      ("'" + BinaryDir() + "/scetool' diff '" + dir / "p.gpk" + "' '" + dir / "src" + "' >'" + out + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(code), 1);
  std::string text = ReadText(out);
  EXPECT_NE(text.find("differs: a.txt (5 -> 7 bytes)"), std::string::npos) << text;
  EXPECT_NE(text.find("only in " + dir / "p.gpk" + ": B.bin"), std::string::npos) << text;
  EXPECT_NE(text.find("only in " + dir / "src" + ": new.txt"), std::string::npos) << text;
  EXPECT_EQ(text.find("story.sce"), std::string::npos) << text;

  RunResult missing = RunScetool({"diff", dir / "p.gpk", dir / "nowhere"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.stderrText.find("No such file or directory"), std::string::npos) << missing.stderrText;
}

TEST_F(PackTool, UnpackConvertWritesPicturesAsPngAndScriptsAsUtf8) {
  std::string bmp = dir / "src2/dot.bmp";
  fs::create_directories(dir / "src2");
  {
    // 24-bit BMP, 1 x 1, one red pixel (rows padded to 4 bytes).
    std::string file = std::string("BM") + std::string("\x3a\0\0\0\0\0\0\0\x36\0\0\0", 12) +
                       std::string("\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0", 24) +
                       std::string(16, '\0') + std::string("\0\0\xff\0", 4);
    // 2 + 12 + 24 + 16 + 4 = 58 bytes, as the header says. The pixel is stored blue, green, red,
    // so 00 00 ff is red and the fourth byte is the row's padding.
    WriteText(bmp, file);
  }
  WriteText(dir / "src2/story.sce", "Title(){\r\n Print(\x82\xa0);\r\n}\r\n");
  ASSERT_EQ(RunScetool({"-q", "pack", dir / "src2", dir / "q.gpk"}).exitCode, 0);
  RunResult r = RunScetool({"-q", "unpack", "--convert", dir / "q.gpk", dir / "out"});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  // The new extension is added to the full member name. CR LF becomes LF, and the Shift-JIS pair
  // 82 a0 becomes the three UTF-8 bytes e3 81 82.
  EXPECT_EQ(ReadText(dir / "out/story.sce.txt"), "Title(){\n Print(\xe3\x81\x82);\n}\n");
  // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the offset of 1.
  EXPECT_EQ(ReadText(dir / "out/dot.bmp.png").substr(1, 3), "PNG");
  // The converted picture takes the place of the raw member; it is not written beside it.
  EXPECT_FALSE(fs::exists(dir / "out/dot.bmp"));
}

TEST(ScetoolVersion, PrintsItsVersion) {
  TempDir dir("version");
  std::string out = dir / "v.txt";
  int code = std::system(("'" + BinaryDir() + "/scetool' --version >'" + out + "'").c_str());
  EXPECT_EQ(WEXITSTATUS(code), 0);
  // Only the start of the output is checked, so a new version number does not break the test.
  EXPECT_EQ(ReadText(out).rfind("scetool ", 0), 0u) << ReadText(out);
}

}  // namespace
}  // namespace sce::test
