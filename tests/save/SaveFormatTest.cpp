// Save files as bytes: a file laid out by hand reads back, the writer's file
// matches the layout byte for byte, and damaged files are refused or read only
// as far as they hold together.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/surface/Bmp.h"
#include "save/SaveFormat.h"

namespace sce {
namespace {

void U32(std::vector<uint8_t>& out, uint32_t v) {
  // Lowest byte first, whatever the machine's own order: 172854 is 0x0002A336 and is written as 36
  // A3 02 00.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Bytes(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

// One entry as the layout puts it: length, value offset, kind, name NUL value NUL.
void Entry(std::vector<uint8_t>& out, const std::string& name, const char* value) {
  std::string data = name + std::string(1, '\0');
  // An entry without a value keeps kind -1 and offset 0, and its data is the name alone. That is
  // different from an empty value, which has an offset and its own NUL.
  int32_t kind = -1, offset = 0;
  if (value) {
    // The offset counts from the start of the data, not of the entry: "$n" with "42" gives offset
    // 3 and a length of 6, both NULs included.
    offset = int32_t(name.size() + 1);
    data += value + std::string(1, '\0');
    std::string v = value;
    // Kind 0 is for digits only or an empty value, 1 for anything else; "-1" gets 1 because of its
    // minus sign.
    kind = (!v.empty() && v.find_first_not_of("0123456789") != std::string::npos) ? 1 : 0;
  }
  U32(out, uint32_t(data.size()));
  U32(out, uint32_t(offset));
  U32(out, uint32_t(kind));
  Bytes(out, data);
}

void Tag(std::vector<uint8_t>& out, int index) {
  char t[9] = {};
  std::snprintf(t, sizeof t, "ARGL%02d", index);
  // Always 8 bytes: the text fills 6 and the zeroed array supplies the rest, so index 3 gives
  // "ARGL03" and two NULs.
  out.insert(out.end(), t, t + 8);
}

// A 240 x 180 picture as a BMP file by hand: headers, then bottom-up rows.
std::vector<uint8_t> ThumbnailBmp(uint32_t pixel) {
  std::vector<uint8_t> b;
  Bytes(b, "BM");
  // The whole file: 54 bytes of headers and 240 * 180 * 4 = 172800 of pixels. This has to agree
  // with the size field in front of the picture in the save.
  U32(b, 172854);
  U32(b, 0);
  U32(b, 54);
  U32(b, 40);
  U32(b, 240);
  U32(b, 180);
  // Two 16-bit fields, low byte first: 1 plane and 32 bits per pixel.
  b.push_back(1), b.push_back(0), b.push_back(32), b.push_back(0);
  for (int i = 0; i < 6; ++i) U32(b, 0);  // compression, image size, resolutions, colours: 0
  // One colour throughout, so the order of the rows makes no difference here; at 4 bytes a pixel
  // they need no padding.
  for (int i = 0; i < 240 * 180; ++i) U32(b, pixel);
  return b;
}

// The save of the layout: "THUMB   ", N, picture, scope 0 and 3, snapshot scope 0.
std::vector<uint8_t> HandMadeSave() {
  std::vector<uint8_t> f;
  Bytes(f, "THUMB   ");
  U32(f, 172854);
  auto bmp = ThumbnailBmp(0x11223344);
  f.insert(f.end(), bmp.begin(), bmp.end());
  Tag(f, 0);
  U32(f, 4);
  Entry(f, "$save_script", "./scr/a.sce:120");
  Entry(f, "$save_time", "\x82\x50");  // a double-byte value
  Entry(f, "$flag", nullptr);
  Entry(f, "$n", "42");
  // Scopes 1 and 2 are empty and have no block; the index in the tag, not the block's place, says
  // which scope is meant.
  Tag(f, 3);
  U32(f, 1);
  Entry(f, "i", "-1");
  // A second block for scope 0 after the script's scopes belongs to the snapshot and does not
  // replace the first.
  Tag(f, 0);
  U32(f, 1);
  Entry(f, "$save_script", "./scr/a.sce:7");
  return f;
}

TEST(SaveFormat, AHandMadeFileReadsBack) {
  auto file = HandMadeSave();
  SaveContents c;
  ASSERT_EQ(ParseSaveFile(file, c), SaveReadResult::Ok);
  EXPECT_EQ(c.badTags, 0);
  ASSERT_EQ(c.scopes[0].Count(), 4);
  EXPECT_STREQ(c.scopes[0].GetString("$save_script"), "./scr/a.sce:120");
  EXPECT_STREQ(c.scopes[0].GetString("$save_time"), "\x82\x50");
  // Entries keep the order of the file, and one without a value still takes its place, with a null
  // value.
  EXPECT_EQ(c.scopes[0].Find("$flag"), 2);
  EXPECT_EQ(c.scopes[0].ValueAt(2), nullptr);
  EXPECT_EQ(c.scopes[0].GetInt("$n"), 42);
  EXPECT_STREQ(c.scopes[3].GetString("i"), "-1");
  for (int i : {1, 2, 4, 63}) EXPECT_TRUE(c.scopes[size_t(i)].Empty());
  // One entry here and four in the script's scope 0 show that the two blocks with the same tag
  // were kept apart.
  ASSERT_EQ(c.snapshot[0].Count(), 1);
  EXPECT_STREQ(c.snapshot[0].GetString("$save_script"), "./scr/a.sce:7");

  auto thumb = ParseThumbnail(file);
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->Width(), 240);
  EXPECT_EQ(thumb->Height(), 180);
  // Four different bytes, so a swapped channel or a lost alpha would show.
  EXPECT_EQ(thumb->PixelAt(17, 33), 0x11223344u);
}

TEST(SaveFormat, TheWriterFollowsTheLayoutByteForByte) {
  CBmp thumb;
  ASSERT_TRUE(thumb.Create(240, 180));
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 240; ++x) thumb.SetPixel(x, y, 0x11223344);
  ScopeArray scopes, snapshot;
  scopes[0].Add("$save_script", "./scr/a.sce:120");
  scopes[0].Add("$save_time", "\x82\x50");
  // Built as an entry with kNoValue, to match the hand-made one that has a name and no value.
  scopes[0].Append(CVarEntry("$flag", nullptr, CVarEntry::kNoValue));
  scopes[0].Add("$n", "42");
  scopes[3].Add("i", "-1");
  snapshot[0].Add("$save_script", "./scr/a.sce:7");
  const auto written = BuildSaveFile(thumb, scopes, snapshot), expected = HandMadeSave();
  ASSERT_EQ(written.size(), expected.size());
  // Stops at the first wrong byte, whose index can be looked up in the layout.
  for (size_t i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], expected[i]) << "byte " << i;
  // The size field of a 240 x 180 thumbnail.
  auto file = BuildSaveFile(thumb, scopes, snapshot);
  // The field follows the 8-byte tag, so it takes bytes 8 to 11.
  EXPECT_EQ(file[8] | file[9] << 8 | file[10] << 16 | file[11] << 24, 172854);
  // Without a snapshot the file ends after the script variables.
  auto noSnapshot = BuildSaveFile(thumb, scopes, ScopeArray{});
  SaveContents c;
  ASSERT_EQ(ParseSaveFile(noSnapshot, c), SaveReadResult::Ok);
  for (const auto& s : c.snapshot) EXPECT_TRUE(s.Empty());
  // What the snapshot adds: 8 for its tag, 4 for the count, and one entry of a 12-byte header, 13
  // for "$save_script" and 14 for "./scr/a.sce:7", each with its NUL.
  EXPECT_EQ(noSnapshot.size() + 8 + 4 + (12 + 13 + 14), file.size());
}

TEST(SaveFormat, InfoComesFromTheFirstBlock) {
  std::vector<uint8_t> f;
  Bytes(f, "THUMB   ");
  // With a picture size of 0 the first block follows at once, at byte 12; the information does not
  // depend on a picture.
  U32(f, 0);
  Tag(f, 0);
  U32(f, 4);
  Entry(f, "$save_gametime", "day 3");
  Entry(f, "$save_time", "t");
  Entry(f, "$local_simapan", "1");
  Entry(f, "x", "y");
  auto info = ParseSaveInfo(f);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->gametime, "day 3");
  EXPECT_EQ(info->time, "t");
  // $save_scene is not among the entries, which gives an empty text and no failure.
  EXPECT_EQ(info->scene, "");
  EXPECT_EQ(info->simapan, 1);
  EXPECT_FALSE(ParseThumbnail(f)) << "an empty picture is no thumbnail";
}

TEST(SaveFormat, DamagedFilesAreRefusedOrReadAsFarAsTheyHold) {
  const auto good = HandMadeSave();
  // Offset of the first block's tag. From it, +4 is the first digit of the index, +8 the entry
  // count and +12 the first entry's length; the cases below edit these places.
  const size_t vars = 12 + 172854;
  // Each case edits its own copy, so the damage of one does not reach the next.
  auto with = [&](auto edit) {
    auto f = good;
    edit(f);
    return f;
  };
  auto put32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    SaveReadResult result;
    // Expected apart from the result, since the picture is parsed on its own and can be whole
    // while the variables behind it are damaged.
    bool thumbnail;
    bool snapshot;  // the snapshot read
  } cases[] = {
      {"wrong first tag", with([](auto& f) { f[0] = 'X'; }), SaveReadResult::NotASave, false, false},
      {"shorter than its tag", std::vector<uint8_t>(good.begin(), good.begin() + 5), SaveReadResult::NotASave, false,
       false},
      {"picture size past the end", with([&](auto& f) { put32(f, 8, 0xFFFFFFF0u); }), SaveReadResult::Damaged, false,
       false},
      {"picture size not the picture's", with([&](auto& f) { put32(f, 8, 172850); }), SaveReadResult::Damaged, false,
       false},
      {"lying entry count", with([&](auto& f) { put32(f, vars + 8, 0x7FFFFFFF); }), SaveReadResult::Damaged, true,
       false},
      {"lying entry length", with([&](auto& f) { put32(f, vars + 12, 0xFFFFFF00u); }), SaveReadResult::Damaged, true,
       false},
      {"tag index above the table", with([&](auto& f) { f[vars + 4] = '9'; }), SaveReadResult::Damaged, true, false},
      {"truncated inside the script variables", std::vector<uint8_t>(good.begin(), good.begin() + long(vars + 40)),
       SaveReadResult::Damaged, true, false},
      {"truncated inside the snapshot", std::vector<uint8_t>(good.begin(), good.end() - 3), SaveReadResult::Ok, true,
       false},
      {"a half tag at the end", with([](auto& f) {
         // Two bytes are too few for a tag of 8. The snapshot before them is kept, but the file
         // still counts as cut.
         f.insert(f.end(), {'A', 'R'});
       }),
       SaveReadResult::Ok, true, true},
  };
  for (const auto& c : cases) {
    SaveContents contents;
    EXPECT_EQ(ParseSaveFile(c.file, contents), c.result) << c.what;
    EXPECT_EQ(ParseThumbnail(c.file) != nullptr, c.thumbnail) << c.what;
    // Only a file that was read has contents worth checking. Both such cases end badly after the
    // script variables, so these must be complete and snapshotCut set; a snapshot cut inside its
    // entry is left out whole.
    if (c.result == SaveReadResult::Ok) {
      EXPECT_STREQ(contents.scopes[0].GetString("$save_script"), "./scr/a.sce:120") << c.what;
      EXPECT_EQ(!contents.snapshot[0].Empty(), c.snapshot) << c.what;
      EXPECT_TRUE(contents.snapshotCut) << c.what;
    }
  }
  // A block tag without "ARGL" is counted (the game tells the player) and read on.
  auto odd = with([&](auto& f) { std::memcpy(f.data() + vars, "XXXX", 4); });
  SaveContents contents;
  ASSERT_EQ(ParseSaveFile(odd, contents), SaveReadResult::Ok);
  EXPECT_EQ(contents.badTags, 1);
  // Scope 3 comes after the odd block, so finding it shows that reading went on past the bad tag.
  EXPECT_STREQ(contents.scopes[3].GetString("i"), "-1");
}

}  // namespace
}  // namespace sce
