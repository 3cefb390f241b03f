/*
 * Builds small packs in memory, writes them to a temporary directory and checks how the archive,
 * the resource lookup and the member window read them back. The tests agree on one layout: an
 * 8-byte header ending in the directory's offset, the member data, a 4-byte count, then 136-byte
 * entries of offset, size and a 128-byte name field. Packs the writer would not produce are made
 * by patching bytes at offsets computed from that layout, so a change to the layout must be
 * carried into those sums too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Platform.h"
#include "resource/PackArchive.h"
#include "resource/ResourceFile.h"

namespace sce {
namespace {

using Bytes = std::vector<uint8_t>;

// Records message boxes; everything else does nothing.
class RecordingPlatform : public Platform {
 public:
  uint32_t TimeGetTime() override { return 0; }
  void Sleep(uint32_t) override {}
  LocalTime GetLocalTime() override { return {}; }
  bool CreateMainWindow(const std::string&) override { return true; }
  void Present(const FrameView&, const Rect&, const Rect&) override {}
  bool IsForeground() override { return true; }
  bool SetFullscreen(bool) override { return false; }
  bool IsFullscreen() const override { return false; }
  void BeginPump() override {}
  bool PollEvent(Event&) override { return false; }
  void WaitForEvent(uint32_t) override {}
  bool IsKeyDown(int) override { return false; }

  std::vector<std::pair<std::string, std::string>> boxes;

 protected:
  // Answers at once, so no test waits for a user. The kind of box is not recorded.
  MessageBoxAnswer NativeMessageBox(const std::string& caption, const std::string& text, MessageBoxKind) override {
    boxes.emplace_back(caption, text);
    return MessageBoxAnswer::Ok;
  }
  bool HasWindow() const override { return false; }
};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A refused member is reported by name and the rest are still added. EXPECT is needed here because
// ASSERT returns without a value and so works only in void functions.
Bytes BuildPack(const std::vector<std::pair<std::string, Bytes>>& members) {
  CPackWriter writer;
  for (const auto& [name, data] : members) EXPECT_TRUE(writer.Add(name, data)) << name;
  return writer.Build();
}

// Stores v with its lowest byte first, so -4 becomes FC FF FF FF. The cast to unsigned keeps the
// sign out of the shifts. The caller must make sure that four bytes exist at that offset.
void PutS32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST(PackArchive, WriterLayoutAndReader) {
  Bytes pack = BuildPack({{"black.gfb", Text("BLACK")}, {"Con_Base.gfb", Text("base!")}});
  // Header, the two members back to back, then the directory.
  ASSERT_EQ(pack.size(), 8 + 10 + 4 + 2 * 136u);
  // 0x12 is 18, the directory's offset: 8 bytes of header plus 5 + 5 bytes of data.
  EXPECT_EQ(std::memcmp(pack.data(), "GPK2\x12\0\0\0", 8), 0);
  EXPECT_EQ(std::memcmp(pack.data() + 8, "BLACKbase!", 10), 0);
  EXPECT_EQ(pack[18], 2);
  EXPECT_EQ(pack[22], 8);  // first entry's offset
  EXPECT_EQ(pack[26], 5);  // and size
  // The name starts at 30 = 18 + 4 for the count + 8 for offset and size. The string ends at the
  // first zero, so this also needs the name to be terminated.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.data() + 30)), "black.gfb");

  test::TempDir dir;
  dir.Write("pack", pack);
  FileSystem fs;
  CPackArchive archive(fs);
  ASSERT_TRUE(archive.Open(dir / "PACK"));
  ASSERT_EQ(archive.entries().size(), 2u);
  PackEntry entry;
  EXPECT_EQ(archive.Find("con_base.GFB", &entry), 1);  // letter case aside
  // 13 = 8 bytes of header + the 5 bytes of "BLACK".
  EXPECT_EQ(entry.offset, 13);
  EXPECT_EQ(entry.size, 5);
  EXPECT_EQ(entry.name, "Con_Base.gfb");
  EXPECT_EQ(archive.Find("missing.gfb"), -1);

  auto reader = archive.OpenMemberByName("BLACK.gfb", &entry);
  ASSERT_TRUE(reader);
  // The reader counts from the start of the pack, so it stands at the member's offset, 8, and not
  // at 0.
  EXPECT_EQ(reader->Tell(), 8);
  Bytes data;
  ASSERT_TRUE(archive.ReadMember(1, data));
  EXPECT_EQ(data, Text("base!"));
  EXPECT_FALSE(archive.OpenMember(2));
  EXPECT_FALSE(archive.ReadMember(-1, data));

  archive.Reset();
  EXPECT_FALSE(archive.IsOpen());
  EXPECT_EQ(archive.Find("black.gfb"), -1);
}

TEST(PackArchive, FirstOfTwoEqualNamesWins) {
  // The writer refuses the second name, so build the directory by hand.
  Bytes pack = BuildPack({{"a.ogg", Text("first")}, {"b.ogg", Text("other")}});
  // Header, 10 bytes of data, count, the whole first entry, then the second entry's offset and
  // size: 166. Changing that one byte turns "b.ogg" into "A.ogg", which equals "a.ogg" apart from
  // case.
  const size_t secondName = 8 + 10 + 4 + 136 + 8;
  pack[secondName] = 'A';
  CPackWriter writer;
  ASSERT_TRUE(writer.Add("a.ogg", {}));
  std::string why;
  EXPECT_FALSE(writer.Add("A.OGG", {}, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(writer.Add("dir/x.ogg", {}));
  // 128 characters would fill the name field and leave no room for the closing zero.
  EXPECT_FALSE(writer.Add(std::string(128, 'n'), {}));
  EXPECT_FALSE(writer.Add("..", {}));

  std::vector<PackEntry> entries;
  ASSERT_TRUE(CPackArchive::ParseDirectory(pack, entries));
  test::TempDir dir;
  dir.Write("ogg", pack);
  FileSystem fs;
  CPackArchive archive(fs);
  ASSERT_TRUE(archive.Open(dir / "ogg"));
  // The repeated name does not make the directory invalid. Both entries stay in the list, and the
  // search returns the lower index.
  EXPECT_EQ(archive.Find("a.ogg"), 0);
  EXPECT_EQ(archive.entries()[1].name, "A.ogg");
}

TEST(PackArchive, CorruptDirectoriesAreRefused) {
  const Bytes good = BuildPack({{"one", Text("12345")}, {"two", Text("678")}});
  // With 5 + 3 bytes of data the directory is at 16, the entries are at 20 and 156, and the pack
  // is 292 bytes long.
  const size_t dir = 8 + 8, entry0 = dir + 4, entry1 = entry0 + 136;
  struct Case {
    const char* what;
    // Receives a copy of the good pack and the offsets of the directory, the first entry and the
    // second entry.
    void (*spoil)(Bytes&, size_t, size_t, size_t);
  };
  // The limits are hit closely where possible. A directory at size - 3 leaves one byte too few for
  // its count, and a count of 3 needs 408 bytes of entries where 272 exist.
  const Case cases[] = {
      {"magic in lower case", [](Bytes& b, size_t, size_t, size_t) { b[0] = 'g'; }},
      {"shorter than the header", [](Bytes& b, size_t, size_t, size_t) { b.resize(6); }},
      {"negative directory offset", [](Bytes& b, size_t, size_t, size_t) { PutS32(b, 4, -4); }},
      {"directory past the end", [](Bytes& b, size_t, size_t, size_t) { PutS32(b, 4, int32_t(b.size()) - 3); }},
      {"negative count", [](Bytes& b, size_t d, size_t, size_t) { PutS32(b, d, -1); }},
      {"count beyond the file", [](Bytes& b, size_t d, size_t, size_t) { PutS32(b, d, 3); }},
      {"huge count", [](Bytes& b, size_t d, size_t, size_t) { PutS32(b, d, 0x7FFFFFFF); }},
      {"negative member offset", [](Bytes& b, size_t, size_t e, size_t) { PutS32(b, e, -1); }},
      {"negative member size", [](Bytes& b, size_t, size_t, size_t e) { PutS32(b, e + 4, -5); }},
      {"member past the end", [](Bytes& b, size_t, size_t, size_t e) { PutS32(b, e + 4, int32_t(b.size())); }},
      {"offset plus size overflows",
       [](Bytes& b, size_t, size_t e, size_t) {
         // The sum is 0xFFFFFFE0, which is -32 as a signed 32-bit number. A check that added in 32
         // bits would take it for a range that ends before the end of the file.
         PutS32(b, e, 0x7FFFFFF0);
         PutS32(b, e + 4, 0x7FFFFFF0);
       }},
      {"name without its zero", [](Bytes& b, size_t, size_t, size_t e) { std::memset(&b[e + 8], 'x', 128); }},
      {"directory cut off", [](Bytes& b, size_t, size_t, size_t) { b.resize(b.size() - 1); }},
  };
  test::TempDir tmp;
  FileSystem fs;
  for (const Case& c : cases) {
    Bytes bad = good;
    c.spoil(bad, dir, entry0, entry1);
    std::vector<PackEntry> entries;
    EXPECT_FALSE(CPackArchive::ParseDirectory(bad, entries)) << c.what;
    tmp.Write("bad", bad);
    // Each round rewrites the same file without going through this FileSystem, so it is told
    // before the next lookup.
    fs.Invalidate();
    CPackArchive archive(fs);
    EXPECT_FALSE(archive.Open(tmp / "bad")) << c.what;
    EXPECT_FALSE(archive.IsOpen()) << c.what;
    EXPECT_FALSE(LocateResource(fs, tmp / "bad/one")) << c.what;
  }
  // The unspoiled pack must parse, or the refusals above would prove nothing about the spoiled
  // fields.
  std::vector<PackEntry> entries;
  EXPECT_TRUE(CPackArchive::ParseDirectory(good, entries));
}

TEST(PackArchive, EmptyPackShowsItsMessageOnce) {
  test::TempDir dir;
  dir.Write("gfb/bg", BuildPack({}));
  RecordingPlatform platform;
  CResourceFile file(platform);
  // gfb/bg is a file here, so the last part of the path is looked up as a member of that pack.
  EXPECT_FALSE(file.Open(dir / "gfb/bg/black.gfb"));
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].first, "Error");
  EXPECT_EQ(platform.boxes[0].second,
            "\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x4a\x83\x45\x83\x93\x83\x67\x82\xaa\x30\x82\xc5\x82\xb7");
  // A foreign file is not a pack, and says nothing.
  dir.Write("gfb/ev", Text("GPK3 not a pack at all"));
  EXPECT_FALSE(file.Open(dir / "gfb/ev/a.gfb"));
  EXPECT_EQ(platform.boxes.size(), 1u);
}

TEST(ResourceFile, LooseFileOrPackMemberWithoutFallBack) {
  test::TempDir dir;
  FileSystem fs;
  dir.Write("gfb/bg/black.gfb", Text("loose black"));
  dir.Write("gfb/system", BuildPack({{"con_base.gfb", Text("packed base")}, {"black.gfb", Text("packed black")}}));

  struct Case {
    const char* path;
    const char* content;  // null: cannot be opened
    bool packMember;
  };
  const Case cases[] = {
      {"gfb/bg/black.gfb", "loose black", false},
      {"GFB/BG/Black.GFB", "loose black", false},  // the platform's lookup ignores case
      {"gfb\\bg\\black.gfb", "loose black", false},
      {"gfb/bg/con_base.gfb", nullptr, false},  // directory present: no pack fall-back
      {"gfb/system/con_base.gfb", "packed base", true},
      {"gfb/SYSTEM/CON_BASE.gfb", "packed base", true},
      {"gfb/system/missing.gfb", nullptr, true},  // pack present: no loose fall-back
      {"gfb/none/black.gfb", nullptr, true},      // neither directory nor pack
  };
  for (const Case& c : cases) {
    CResourceFile file(fs);
    bool opened = file.Open(dir / c.path);
    ASSERT_EQ(opened, c.content != nullptr) << c.path;
    // Cases that cannot be opened end here, so their packMember value is not compared.
    if (!opened) {
      EXPECT_EQ(file.size(), 0u);
      continue;
    }
    EXPECT_EQ(file.location().packMember, c.packMember) << c.path;
    Bytes data;
    ASSERT_TRUE(file.ReadAll(data));
    EXPECT_EQ(data, Text(c.content)) << c.path;
    EXPECT_EQ(file.size(), data.size());
  }
  // A loose file beside the pack does not mask it.
  dir.Write("gfb/system_extra/black.gfb", Text("x"));
  auto loaded = CResourceFile::Load(fs, dir / "gfb/system/black.gfb");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, Text("packed black"));
}

TEST(ResourceFile, PathWithoutSeparatorIsLooseInTheCurrentDirectory) {
  test::TempDir dir;
  dir.Write("black.gfb", Text("here"));
  auto previous = std::filesystem::current_path();
  // The current directory belongs to the whole process. Both lookups run before it is restored,
  // and the assertions come after that, since a failing ASSERT would leave the test with the
  // directory still changed.
  std::filesystem::current_path(dir.path());
  FileSystem fs;
  auto loaded = CResourceFile::Load(fs, "Black.gfb");
  auto where = LocateResource(fs, "black.gfb");
  std::filesystem::current_path(previous);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, Text("here"));
  ASSERT_TRUE(where);
  EXPECT_FALSE(where->packMember);
}

TEST(ResourceFile, ReadingStaysInsideTheMember) {
  test::TempDir dir;
  FileSystem fs;
  dir.Write("ogg/se", BuildPack({{"a.ogg", Text("AAAA")}, {"b.ogg", Text("BBBBBB")}, {"c.ogg", Text("CC")}}));
  auto where = LocateResource(fs, dir / "ogg/se/b.ogg");
  ASSERT_TRUE(where);
  // 12 = 8 bytes of header + the 4 bytes of a.ogg.
  EXPECT_EQ(where->offset, 12);
  EXPECT_EQ(where->size, 6);

  FileWindow window;
  ASSERT_TRUE(window.Open(fs, *where));
  char buf[16] = {};
  // The buffer has room for c.ogg's two bytes, which follow directly in the file. A read that ran
  // past the member would return 8 or more instead of 6.
  EXPECT_EQ(window.Read(buf, sizeof buf), 6u);
  EXPECT_EQ(std::string(buf, 6), "BBBBBB");
  EXPECT_EQ(window.Read(buf, sizeof buf), 0u);
  ASSERT_TRUE(window.Seek(4));
  EXPECT_EQ(window.Read(buf, sizeof buf), 2u);
  // The window counts from the member's start: 6, where the position in the pack is 18.
  EXPECT_EQ(window.Tell(), 6);
  EXPECT_FALSE(window.Seek(7));
  EXPECT_FALSE(window.Seek(-1));
  // A window that does not lie inside the file is refused.
  FileWindow outside;
  EXPECT_FALSE(outside.Open(fs, where->file, where->offset, 1 << 20));
  EXPECT_FALSE(outside.Open(fs, where->file, -1, 2));
  EXPECT_FALSE(outside.IsOpen());
}

}  // namespace
}  // namespace sce
