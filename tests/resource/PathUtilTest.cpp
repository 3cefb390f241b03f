#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/FileSystem.h"
#include "resource/PathUtil.h"

namespace sce {
namespace {

TEST(PathUtil, SplitPath) {
  struct Case {
    const char* path;
    const char* directory;
    const char* file;
  };
  const Case cases[] = {
      {"./gfb/system/con_base.gfb", "./gfb/system", "con_base.gfb"},
      {"a/b\\c.gfb", "a", "b\\c.gfb"},  // the last slash wins over a later backslash
      {"gfb\\bg\\black.gfb", "gfb\\bg", "black.gfb"},
      {"black.gfb", "", ""},  // neither separator: both parts empty
      {"dir/", "dir", ""},
      {"/top", "", "top"},
      // 0x95 0x5C is one double-byte character, not a backslash.
      {"gfb\\\x95\x5C.gfb", "gfb", "\x95\x5C.gfb"},
      {"\x95\x5C.gfb", "", ""},
  };
  for (const Case& c : cases) {
    SplitPathResult r = SplitPath(c.path);
    EXPECT_EQ(r.directory, c.directory) << c.path;
    EXPECT_EQ(r.file, c.file) << c.path;
  }
}

TEST(PathUtil, HasExtension) {
  struct Case {
    const char* path;
    const char* pattern;
    bool expected;
  };
  const Case cases[] = {
      {"./ogg/bgm01.ogg", "ogg", true},
      {"./ogg/bgm01.OGG", "ogg", false},  // case-sensitive
      {"./scr/main.scb", ".scb", true},
      {"./scr/main.sce", ".scb", false},
      {"./scr/main.sf0", "sf0", true},
      {"./my.dir/file", ".dir", false},  // a dot in a directory name is no extension
      {"./my.dir\\file", ".dir", false},
      {"./gfb/a.b.gfb", ".gfb", true},
      {"noext", "", true},  // the empty pattern is in every extension, even an empty one
      {"./x.jpg.bak", ".jpg", false},
      {"\x95\x5C.gfb", ".gfb", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasExtension(c.path, c.pattern), c.expected) << c.path << " " << c.pattern;
  EXPECT_EQ(PathExtension("./gfb/a.b.gfb"), ".gfb");
  EXPECT_EQ(PathExtension("./my.dir/file"), "");
}

TEST(PathUtil, ReplaceExtension) {
  struct Case {
    const char* source;
    const char* extension;
    bool replaced;
    const char* destination;  // starts as "keep"
  };
  const Case cases[] = {
      {"./system.sce", ".sf0", true, "./system.sf0"},
      {"./scr/a.b.sce", ".sf0", true, "./scr/a.b.sf0"},
      {"noext", ".sf0", false, "keep"},
      {".hidden", ".sf0", false, "keep"},           // a dot at position 0 does not count
      {"./noext", ".sf0", false, "keep"},           // only the dot of "./"
      {"./dir.x/file", ".sf0", true, "./dir.sf0"},  // the last dot, wherever it stands
  };
  for (const Case& c : cases) {
    std::string destination = "keep";
    EXPECT_EQ(ReplaceExtension(c.source, c.extension, destination), c.replaced) << c.source;
    EXPECT_EQ(destination, c.destination) << c.source;
  }
}

TEST(PathUtil, EqualNoCase) {
  EXPECT_TRUE(EqualNoCase("Con_Base.GFB", "con_base.gfb"));
  EXPECT_FALSE(EqualNoCase("con_base.gfb", "con_base.gf"));
  EXPECT_TRUE(EqualNoCase("\x82\x60.ogg", "\x82\x81.OGG"));   // full-width A and a
  EXPECT_FALSE(EqualNoCase("\x83\x41.ogg", "\x83\x61.ogg"));  // trail bytes are not letters
  EXPECT_FALSE(EqualNoCase("\x83\x41", "\x83"));
}

TEST(PathUtil, FileExistsAndIsDirectory) {
  test::TempDir dir;
  dir.Write("gfb/bg/black.gfb", "x");
  dir.Write("gfb/system", "pack");
  dir.Write("scr/a.sce", "x");
  dir.Write("scr/b.txt", "x");
  FileSystem fs;
  struct Case {
    const char* path;
    bool exists;
    bool directory;
  };
  const Case cases[] = {
      {"gfb", true, true},         {"GFB/BG", true, true},        {"gfb/bg/black.gfb", true, false},
      {"gfb/system", true, false}, {"gfb/missing", false, false}, {"scr/*.sce", true, false},
      {"scr/*.SCE", true, false},  {"scr/?.txt", true, false},    {"scr/*.ogg", false, false},
      {"g*", true, true},  // the first match in name order is the directory gfb
      {"scr/*", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(fs, dir / c.path), c.exists) << c.path;
    EXPECT_EQ(IsDirectory(fs, dir / c.path), c.directory) << c.path;
  }
}

}  // namespace
}  // namespace sce
