#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FileSystem.h"

namespace sce {
namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("sce_fs_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Gfb" / "BG");
    std::ofstream(root / "Gfb" / "BG" / "Black.GFB") << "pixels";
    std::ofstream(root / "system.sce") << "script";
  }
  void TearDown() override { fs::remove_all(root); }
  std::string P(const std::string& rel) { return (root / rel).string(); }
  fs::path root;
  FileSystem files;
};

TEST_F(FileSystemTest, ResolvesCaseInsensitivelyWithBackslashes) {
  const std::string expected = (root / "Gfb" / "BG" / "Black.GFB").string();
  for (const char* spelling : {"Gfb/BG/Black.GFB", "gfb/bg/black.gfb", "GFB\\bg\\BLACK.gfb", "./gfb//bg/./black.gfb"}) {
    auto r = files.Resolve(P(spelling));
    ASSERT_TRUE(r) << spelling;
    EXPECT_EQ(*r, expected) << spelling;
  }
  EXPECT_TRUE(files.IsDirectory(P("GFB\\BG")));
  EXPECT_TRUE(files.IsFile(P("SYSTEM.SCE")));
  EXPECT_FALSE(files.IsFile(P("gfb")));
}

TEST_F(FileSystemTest, MissingFilesAreReportedNotInvented) {
  for (const char* spelling : {"gfb/bg/white.gfb", "nothing/black.gfb", "gfb/bg/black.gfb/x"}) {
    EXPECT_FALSE(files.Resolve(P(spelling))) << spelling;
    EXPECT_FALSE(files.ReadAll(P(spelling))) << spelling;
  }
  EXPECT_FALSE(files.ReadAll(P("gfb")));  // a directory has no contents to read
  EXPECT_FALSE(files.FileSize(P("gfb/bg/white.gfb")).has_value());
  EXPECT_EQ(files.FileSize(P("gfb/bg/black.gfb")).value_or(-1), 6);
}

TEST_F(FileSystemTest, WritesKeepTheExistingSpellingAndReplaceWhole) {
  ASSERT_TRUE(files.WriteAll(P("GFB/bg/black.gfb"), std::vector<uint8_t>{'n', 'e', 'w'}));
  auto data = files.ReadAll(P("Gfb/BG/Black.GFB"));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "new");
  // A new file goes into the existing directory, whatever case the caller used.
  ASSERT_TRUE(files.WriteAll(P("gfb/bg/new.dat"), std::vector<uint8_t>{'x'}));
  EXPECT_TRUE(fs::exists(root / "Gfb" / "BG" / "new.dat"));
  EXPECT_TRUE(files.IsFile(P("GFB/BG/NEW.DAT")));  // the cached listing learnt of it
  // No temporary files are left behind.
  int entries = 0;
  for (auto& e : fs::directory_iterator(root / "Gfb" / "BG")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 2);
  // A write into a missing directory fails and creates nothing.
  EXPECT_FALSE(files.WriteAll(P("missing/x.dat"), std::vector<uint8_t>{'x'}));
  EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(FileSystemTest, ListsAndReadsWithSeek) {
  auto names = files.List(P("GFB/bg"));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Black.GFB");
  FileReader r;
  ASSERT_TRUE(r.Open(files, P("gfb/bg/black.gfb")));
  EXPECT_EQ(r.Size(), 6);
  ASSERT_TRUE(r.Seek(2));
  char buf[8] = {};
  EXPECT_EQ(r.Read(buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "xels");
  EXPECT_FALSE(r.Open(files, P("gfb/bg")));  // a directory is not a file
}

TEST(FileSystemNormalize, Table) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{".\\dat_c\\system.dat", "dat_c/system.dat"}, {"a//b/./c", "a/b/c"},
                        {"/abs\\x", "/abs/x"},                         {".", "."},
                        {"", "."}};
  for (const Case& c : cases) EXPECT_EQ(FileSystem::Normalize(c.in), c.out) << c.in;
}
}  // namespace
}  // namespace sce

namespace sce {
namespace {

TEST_F(FileSystemTest, ShiftJisNamesKeepTheirSecondBytes) {
  // 表 is 0x95 0x5C: its second byte is not a path separator, and the lookup
  // never folds second bytes (0x83 0x41 and 0x83 0x61 are different letters).
  const std::string hyo = "\x95\x5C";
  std::ofstream(root / (hyo + ".gfb")) << "a";
  std::ofstream(root / "\x83\x41.gfb") << "b";
  auto r = files.Resolve(P(hyo + ".GFB"));
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (root / (hyo + ".gfb")).string());
  EXPECT_FALSE(files.Resolve(P("\x83\x61.gfb")));
  EXPECT_TRUE(files.Resolve(P("\x83\x41.GFB")));
  // A name stored in UTF-8 on disk is found from its Shift-JIS spelling.
  fs::create_directories(root / "ev");
  std::ofstream(root / "ev" / "表紙.gfb") << "c";
  files.Invalidate();  // made behind the lookup's back, after the root was listed
  auto u = files.Resolve(P("EV\\" + hyo + "\x8E\x86.gfb"));
  ASSERT_TRUE(u);
  EXPECT_EQ(*u, (root / "ev" / "表紙.gfb").string());
}

// Host operations that fail the way a full disk or a read-only folder does.
class FailingHost : public HostFiles {
 public:
  enum class Fault { None, DiskFull, ReadOnly, RenameFails };
  Fault fault = Fault::None;
  bool WriteDurable(const std::string& path, const void* data, size_t size) override {
    if (fault == Fault::ReadOnly) return false;
    if (fault == Fault::DiskFull) {
      HostFiles::WriteDurable(path, data, size / 2);  // part of it reaches the disk
      return false;
    }
    return HostFiles::WriteDurable(path, data, size);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return fault != Fault::RenameFails && HostFiles::Rename(from, to);
  }
};

TEST_F(FileSystemTest, AFailedWriteKeepsTheOldFileWhole) {
  auto host = std::make_unique<FailingHost>();
  FailingHost* h = host.get();
  files.SetHost(std::move(host));
  const std::vector<uint8_t> old{'o', 'l', 'd', ' ', 'd', 'a', 't', 'a'};
  ASSERT_TRUE(files.WriteAll(P("dat/sav00.dat"), old) || (files.CreateDirectories(P("dat")) &&
                                                          files.WriteAll(P("dat/sav00.dat"), old)));
  for (auto fault : {FailingHost::Fault::DiskFull, FailingHost::Fault::ReadOnly, FailingHost::Fault::RenameFails}) {
    h->fault = fault;
    EXPECT_FALSE(files.WriteAll(P("dat/sav00.dat"), std::vector<uint8_t>(1000, 'n')));
    EXPECT_FALSE(files.WriteAll(P("dat/new.dat"), std::vector<uint8_t>(10, 'n')));
    EXPECT_EQ(files.ReadAll(P("dat/sav00.dat")).value_or(std::vector<uint8_t>{}), old);
    EXPECT_FALSE(files.Exists(P("dat/new.dat")));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root / "dat")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"sav00.dat"}) << "no temporary file is left behind";
  }
  h->fault = FailingHost::Fault::None;
  EXPECT_TRUE(files.WriteAll(P("dat/sav00.dat"), std::vector<uint8_t>(3, 'n')));
  EXPECT_EQ(files.FileSize(P("dat/sav00.dat")).value_or(-1), 3);
}

}  // namespace
}  // namespace sce
