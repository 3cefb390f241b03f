// Read flags: building from the raw text, the walking search and the file.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "script/ReadTable.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

TEST(ReadTable, BuildFindsEveryPrintCaseSensitively) {
  CReadTable t;
  t.Build("Print(a);\r\nprint(b);\r\nx=1; Print(c); // Print\r\nPrintln;");
  // The lower-case print has no entry; the one in the comment does, and the
  // search goes on after its next ';', passing "Println".
  EXPECT_EQ(t.entries, (std::vector<uint32_t>{0, 27, 40}));
}

TEST(ReadTable, FindWalksFromTheLastEntryAndStopsBetweenEntries) {
  CReadTable t;
  t.entries = {10, 20, 30, 40};
  struct Step {
    uint32_t offset;
    bool found;
    int cursor;
  };
  const Step steps[] = {{30, true, 2}, {40, true, 3},  {10, true, 0}, {25, false, 2},
                        {5, false, 0}, {99, false, 3}, {20, true, 1}, {15, false, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(t.Find(s.offset), s.found) << s.offset;
    EXPECT_EQ(t.cursor, s.cursor) << s.offset;
  }
  t.Find(20);
  t.MarkRead();
  EXPECT_TRUE(t.IsRead());
  EXPECT_EQ(t.entries[1] & CReadTable::kOffsetMask, 20u);
  CReadTable empty;
  EXPECT_FALSE(empty.Find(0));
}

TEST(ReadTable, FileOfThreePrints) {
  test::TempDir dir("readtable");
  FileSystem fs;
  const std::string script = dir / "scr/a.sce";
  test::WriteText(script, "Print(1);Print(2);Print(3);");
  CReadTable t;
  t.Build("Print(1);Print(2);Print(3);");
  ASSERT_TRUE(t.Find(0));
  t.MarkRead();
  ASSERT_TRUE(t.Save(fs, script));
  std::string image = test::ReadText(dir / "scr/a.sf0");
  ASSERT_EQ(image.size(), 16u);
  EXPECT_EQ(image.substr(0, 4), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(image.substr(4, 4), std::string("\0\0\0\x80", 4));

  CReadTable back;
  ASSERT_TRUE(back.Load(fs, script));
  EXPECT_EQ(back.entries, t.entries);

  // No Print: nothing written; loading a missing file empties the table.
  CReadTable none;
  none.Build("x=1;");
  EXPECT_FALSE(none.Save(fs, dir / "scr/b.sce"));
  EXPECT_FALSE(fs.Exists(dir / "scr/b.sf0"));
  EXPECT_FALSE(back.Load(fs, dir / "scr/b.sce"));
  EXPECT_TRUE(back.entries.empty());
}

TEST(ReadTable, DamagedFilesAreRejected) {
  const std::vector<std::string> bad = {"", std::string("\x02\0\0\0\x01\0\0\0", 8), std::string("\xff\xff\xff\xff", 4),
                                        std::string("\xff\xff\xff\x7f", 4)};
  for (const std::string& image : bad) {
    CReadTable t;
    t.entries = {1};
    EXPECT_FALSE(t.Parse({reinterpret_cast<const uint8_t*>(image.data()), image.size()}));
    EXPECT_EQ(t.entries.size(), 1u);
  }
  // Bytes after the last entry are ignored.
  std::string image("\x01\0\0\0\x05\0\0\0junk", 12);
  CReadTable t;
  ASSERT_TRUE(t.Parse({reinterpret_cast<const uint8_t*>(image.data()), image.size()}));
  EXPECT_EQ(t.entries, std::vector<uint32_t>{5});
  EXPECT_EQ(CReadTable::FlagPath("./system.sce"), "./system.sf0");
  EXPECT_EQ(CReadTable::FlagPath("./a.b/file"), "./a.b/file.sf0");
}

}  // namespace
}  // namespace sce
