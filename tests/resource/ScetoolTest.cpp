// Runs the built scetool binary on generated files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "resource/PackArchive.h"

namespace sce {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

class Scetool : public ::testing::Test {
 protected:
  ToolRun Tool(const std::string& args) {
    const char* bin = std::getenv("SCE_BINARY_DIR");
    std::string tool = std::string(bin ? bin : ".") + "/scetool";
    std::string command = "cd '" + dir.path().string() + "' && '" + tool + "' " + args + " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    ToolRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text("stdout.txt"), Text("stderr.txt")};
    return r;
  }
  std::string Text(const std::string& rel) {
    Bytes b = dir.Read(rel);
    return std::string(b.begin(), b.end());
  }
  test::TempDir dir;
};

TEST_F(Scetool, PackListUnpackRoundTrip) {
  const std::vector<std::pair<std::string, Bytes>> files = {
      {"black.gfb", test::RandomBytes(70000, 1)},
      {"empty.bin", {}},
      {"\xe8\x83\x8c\xe6\x99\xaf.gfb", Bytes{1, 2, 3}},  // a Japanese name, stored as Shift-JIS
      {"Title.ogg", Bytes(5000, 7)},
  };
  for (const auto& [name, data] : files) dir.Write("src/" + name, data);
  ToolRun pack = Tool("pack src bg");
  ASSERT_EQ(pack.code, 0) << pack.err;
  EXPECT_NE(pack.err.find("[4/4]"), std::string::npos);  // progress

  // The member name is the Shift-JIS form of the host name.
  FileSystem files_;
  CPackArchive archive(files_);
  ASSERT_TRUE(archive.Open(dir / "bg"));
  EXPECT_GE(archive.Find("\x94\x77\x8c\x69.gfb"), 0);

  ToolRun list = Tool("list bg");
  ASSERT_EQ(list.code, 0) << list.err;
  std::istringstream lines(list.out);
  std::string header, line;
  std::getline(lines, header);
  EXPECT_NE(header.find("offset"), std::string::npos);
  int rows = 0;
  int64_t expectedOffset = 8;
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    int64_t offset, size;
    std::string name;
    row >> offset >> size >> name;
    // Members in name order, back to back after the header.
    EXPECT_EQ(offset, expectedOffset) << line;
    expectedOffset += size;
    ++rows;
  }
  EXPECT_EQ(rows, 4);

  ToolRun unpack = Tool("unpack bg out");
  ASSERT_EQ(unpack.code, 0) << unpack.err;
  for (const auto& [name, data] : files) EXPECT_EQ(dir.Read("out/" + name), data) << name;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 4);

  // Repacking what was unpacked gives the same pack, also when written into
  // that directory a second time (the old pack is no member of the new one).
  ASSERT_EQ(Tool("-q pack out bg2").code, 0);
  EXPECT_EQ(dir.Read("bg2"), dir.Read("bg"));
  ASSERT_EQ(Tool("-q pack out out/self").code, 0);
  ASSERT_EQ(Tool("-q pack out out/self").code, 0);
  EXPECT_EQ(dir.Read("out/self"), dir.Read("bg"));
}

TEST_F(Scetool, GlpkAndLzssRoundTrips) {
  std::string script = "#Title\n";
  for (int i = 0; i < 200; ++i) script += "Print(\"\x82\xa0 " + std::to_string(i % 9) + "\")\n";
  dir.Write("main.sce", script);
  dir.Write("noise.bin", test::RandomBytes(20000, 4));
  for (const char* flags : {"", " --invert"}) {
    ASSERT_EQ(Tool(std::string("glpk main.sce main.scb") + flags).code, 0);
    Bytes scb = dir.Read("main.scb");
    ASSERT_GE(scb.size(), 12u);
    EXPECT_EQ(std::memcmp(scb.data(), "GLPK", 4), 0);
    EXPECT_EQ(scb[8] != 0, flags[0] != 0);
    ASSERT_EQ(Tool("unglpk main.scb back.sce").code, 0);
    EXPECT_EQ(Text("back.sce"), script) << flags;
  }
  for (const char* input : {"main.sce", "noise.bin"}) {
    ASSERT_EQ(Tool(std::string("lzss encode ") + input + " s.lz").code, 0);
    ASSERT_EQ(Tool("lzss decode s.lz d.bin").code, 0);
    EXPECT_EQ(dir.Read("d.bin"), dir.Read(input)) << input;
    ASSERT_EQ(Tool("lzss decode --size 100 s.lz d.bin").code, 0);
    Bytes whole = dir.Read(input);
    EXPECT_EQ(dir.Read("d.bin"), Bytes(whole.begin(), whole.begin() + 100)) << input;
  }
}

TEST_F(Scetool, BadInputExitsWithTwoAndOneLine) {
  dir.Write("a.txt", "not a pack");
  dir.Write("empty.sce", "");
  dir.Write("cut.lz", Bytes{0x00, 0x00});
  dir.Write("tree/sub/x", "x");
  const char* cases[] = {
      "",
      "bogus",
      "pack",
      "pack missing out",
      "pack tree out",  // a subdirectory cannot be a member
      "list a.txt",
      "list missing",
      "unpack a.txt out",
      "unglpk a.txt out.sce",
      "glpk empty.sce out.scb",
      "glpk missing.sce out.scb",
      "lzss",
      "lzss squash a.txt b",
      "lzss decode cut.lz out.bin",
      "lzss decode --size 5000 cut.lz out.bin",
      "lzss decode --size notanumber a.txt out.bin",
  };
  for (const char* args : cases) {
    ToolRun r = Tool(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_EQ(r.err.rfind("scetool: ", 0), 0u) << args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(fs::exists(dir / "out.scb"));
}

TEST_F(Scetool, HelpOnEverySubcommand) {
  for (const char* sub :
       {"", "pack ", "unpack ", "list ", "glpk ", "unglpk ", "lzss ", "lzss encode ", "lzss decode "}) {
    ToolRun r = Tool(std::string(sub) + "--help");
    EXPECT_EQ(r.code, 0) << sub;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << sub;
  }
}

// Member names that would write outside the target directory are refused,
// and nothing at all is extracted.
TEST_F(Scetool, UnpackRefusesEscapingNames) {
  const char* evil[] = {"../evil", "..", "/tmp/evil", "C:evil", "sub\\evil", "a/../../evil", "."};
  for (const char* name : evil) {
    CPackWriter writer;
    ASSERT_TRUE(writer.Add("good.txt", Bytes{'g'}));
    ASSERT_TRUE(writer.Add(std::string(std::strlen(name), 'x'), Bytes{'e'}));
    Bytes pack = writer.Build();
    // The writer refuses such names; put the name into the directory by hand.
    size_t nameAt = 8 + 2 + 4 + 136 + 8;
    std::memcpy(&pack[nameAt], name, std::strlen(name));
    dir.Write("evil.gpk", pack);
    ToolRun r = Tool("unpack evil.gpk target/inner");
    EXPECT_EQ(r.code, 2) << name;
    EXPECT_NE(r.err.find("refusing"), std::string::npos) << name << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir / "target")) << name;
    EXPECT_FALSE(fs::exists(dir / "evil")) << name;
    EXPECT_FALSE(fs::exists(dir / "target/evil")) << name;
  }
}

// A raw Shift-JIS name whose second byte is 0x5C ("表示.gfb") is a name, not a
// path: what pack --raw-names wrote, unpack --raw-names extracts again.
TEST_F(Scetool, RawNamesWithABackslashTrailByteRoundTrip) {
  const std::string name = "\x95\x5c\x8e\xa6.gfb";
  dir.Write("src/" + name, Bytes{4, 5, 6});
  ToolRun pack = Tool("-q pack --raw-names src packed");
  ASSERT_EQ(pack.code, 0) << pack.err;
  ToolRun unpack = Tool("-q unpack --raw-names packed out");
  ASSERT_EQ(unpack.code, 0) << unpack.err;
  EXPECT_EQ(dir.Read("out/" + name), (Bytes{4, 5, 6}));
  // A backslash of its own still cannot leave the directory.
  CPackWriter w;
  ASSERT_TRUE(w.Add("a.gfb", Bytes{1}));
  Bytes file = w.Build();
  file[file.size() - 128 + 1] = '\\';  // "a\gfb"
  dir.Write("evil", file);
  EXPECT_EQ(Tool("-q unpack --raw-names evil out2").code, 2);
}

// Symbolic links among the files: inside the folder they are packed as their
// file; dangling, looping and outside ones are left out with a warning that
// says which (outside ones are packed with --follow-symlinks).
TEST_F(Scetool, PackSaysWhichSymbolicLinksItLeavesOut) {
  dir.Write("src/a.bin", Bytes{1});
  dir.Write("outside.bin", Bytes{2});
  fs::create_symlink("a.bin", dir / "src/inside.bin");
  fs::create_symlink("missing.bin", dir / "src/dangling.bin");
  fs::create_symlink("loop2.bin", dir / "src/loop1.bin");
  fs::create_symlink("loop1.bin", dir / "src/loop2.bin");
  fs::create_symlink(dir / "outside.bin", dir / "src/out.bin");
  ToolRun pack = Tool("-q pack src p1");
  ASSERT_EQ(pack.code, 0) << pack.err;
  EXPECT_NE(pack.err.find("leaving out src/dangling.bin: a dangling symbolic link"), std::string::npos) << pack.err;
  EXPECT_NE(pack.err.find("leaving out src/loop1.bin: a symbolic link that loops"), std::string::npos) << pack.err;
  EXPECT_NE(pack.err.find("leaving out src/out.bin: a symbolic link to"), std::string::npos) << pack.err;
  FileSystem files;
  CPackArchive archive(files);
  ASSERT_TRUE(archive.Open(dir / "p1"));
  std::vector<std::string> names;
  for (const auto& e : archive.entries()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.bin", "inside.bin"}));

  ToolRun follow = Tool("-q pack --follow-symlinks src p2");
  ASSERT_EQ(follow.code, 0) << follow.err;
  CPackArchive followed(files);
  ASSERT_TRUE(followed.Open(dir / "p2"));
  EXPECT_GE(followed.Find("out.bin"), 0);
}

}  // namespace
}  // namespace sce
