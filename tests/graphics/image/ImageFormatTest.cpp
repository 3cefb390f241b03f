// GFB, GEF and BMP files: round trips, the header rules, bad input, and the
// factory that picks the format by extension.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImageTestSupport.h"
#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"
#include "graphics/image/ImageFile.h"
#include "graphics/surface/BitmapHeader.h"
#include "platform/FileSystem.h"
#include "resource/Lzss.h"
#include "resource/PackArchive.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::LoadFrom;
using test::SamePixels;

// Builds small pictures in memory, encodes them and checks the header fields byte by byte before
// reading the file back. LoadFrom hands back a surface only when Load's result agrees with whether
// the surface is empty, so a null stands for a clean refusal as well as for a mismatch. The
// refusal tables start from well-formed file bytes or a small builder and change one thing per
// row. The ImageFiles tests then go through a FileSystem and a temporary folder: saving by class,
// loading by path, loading at a reader's position and loading from inside a pack.
TEST(Gfb, RoundTripsWithEveryFlagAndRecordsWhatWasStored) {
  struct Case {
    bool compress, scramble, noisy;
    uint32_t storedCompressed;  // expected compression flag in the file
  } cases[] = {
      {false, false, false, 0}, {true, false, false, 1}, {false, true, false, 0}, {true, true, false, 1},
      {true, false, true, 0},  // the encoder gives up: stored as is, flag cleared
      {true, true, true, 0},
  };
  for (const auto& c : cases) {
    CGfb out;
    ASSERT_TRUE(out.Create(61, 23));
    // Bands shrink under LZSS, while noise makes the encoder give up; that is what drives
    // storedCompressed back to 0 in the last two rows.
    c.noisy ? test::Noise(out, 5) : test::Bands(out);
    out.compressionFlag = c.compress;
    out.scrambleFlag = c.scramble;
    std::vector<uint8_t> file;
    ASSERT_TRUE(out.Encode(file));
    // 61 pixels x 4 bytes x 23 lines = 5612. Rows at 32 bits are already multiples of 4, so there
    // is no padding to count.
    const uint32_t raw = 61 * 4 * 23;
    EXPECT_EQ(ReadLe32(file.data() + 4), c.scramble ? 1u : 0u);
    EXPECT_EQ(ReadLe32(file.data() + 8), c.storedCompressed);
    const uint32_t packed = ReadLe32(file.data() + 12);
    // A packed size of 0 goes together with a cleared compression flag; the payload length is then
    // the raw size, as the file size check below relies on.
    EXPECT_EQ(packed == 0, c.storedCompressed == 0);
    EXPECT_EQ(ReadLe32(file.data() + 16), raw);
    EXPECT_EQ(ReadLe32(file.data() + 20), 64u);
    EXPECT_EQ(file.size(), 64u + (packed ? packed : raw));
    // Scrambling changes the payload even when it is not compressed, so the direct comparison is
    // made just for the row that asks for neither step.
    if (!c.compress && !c.scramble) {
      EXPECT_EQ(std::memcmp(file.data() + 64, out.Bits(), raw), 0);
    }
    auto back = LoadFrom<CGfb>(file);
    ASSERT_TRUE(back) << c.compress << c.scramble << c.noisy;
    EXPECT_TRUE(SamePixels(*back, out)) << c.compress << c.scramble << c.noisy;
  }
}

// A file built by hand: LZSS first, then the XOR with (NOT packed) OR raw.
TEST(Gfb, UnscramblesWithTheHeaderKeyBeforeDecompressing) {
  CBmp picture;
  ASSERT_TRUE(picture.Create(16, 16));
  test::Bands(picture);
  const uint32_t raw = 16 * 16 * 4;
  std::vector<uint8_t> stream;
  uint32_t packed = 0;
  CLzss codec;
  ASSERT_EQ(codec.Encode({picture.Bits(), raw}, &stream, packed), CLzss::kOk);
  // Cut to the length the encoder reported, so that the XOR loop below and the final file hold
  // exactly packed bytes of stream.
  stream.resize(packed);
  // raw is 1024, or 0x400. If packed were 100 (0x64), ~packed would be 0xFFFFFF9B, bit 10 would
  // already be set, and the key would stay 0xFFFFFF9B.
  const uint32_t key = ~packed | raw;
  EXPECT_EQ(CGfb::ScrambleKey(packed, raw), key);
  std::vector<uint8_t> file(64);
  std::memcpy(file.data(), "GFB ", 4);
  WriteLe32(&file[4], 7);  // any non-zero value scrambles
  WriteLe32(&file[8], 1);
  WriteLe32(&file[12], packed);
  WriteLe32(&file[16], raw);
  WriteLe32(&file[20], 64);
  BitmapInfoHeader::Make(16, 16).Write(&file[24]);
  // The key is applied low byte first and repeats every four bytes: stream byte 0 uses bits 0 to
  // 7, byte 5 uses bits 8 to 15. Counting starts at the first payload byte.
  for (size_t i = 0; i < stream.size(); ++i) file.push_back(stream[i] ^ static_cast<uint8_t>(key >> (8 * (i % 4))));
  auto back = LoadFrom<CGfb>(file);
  ASSERT_TRUE(back);
  EXPECT_TRUE(SamePixels(*back, picture));

  // The writer produces the same bytes for the same flags.
  CGfb writer;
  ASSERT_TRUE(writer.Create(16, 16));
  picture.CopyPixelsTo(writer);
  // The header keeps the flag's own value, so it has to be 7 here as in the hand-made file.
  // compressionFlag is not set: the comparison holds only if its default asks for compression.
  writer.scrambleFlag = 7;
  std::vector<uint8_t> written;
  ASSERT_TRUE(writer.Encode(written));
  EXPECT_EQ(written, file);
}

// Header and data faults. Each case starts from a good uncompressed or
// compressed file and breaks one thing.
TEST(Gfb, BadFilesGiveNoSurface) {
  CGfb good;
  ASSERT_TRUE(good.Create(20, 10));
  test::Bands(good);
  good.compressionFlag = 0;
  std::vector<uint8_t> rawFile, packedFile;
  ASSERT_TRUE(good.Encode(rawFile));
  good.compressionFlag = 1;
  ASSERT_TRUE(good.Encode(packedFile));
  // Proves that the bands really were stored compressed. Otherwise the rows marked packed would
  // exercise the raw path without anyone noticing.
  ASSERT_NE(ReadLe32(&packedFile[8]), 0u);
  // Both files load before editing, so a refusal further down is due to the edit.
  ASSERT_TRUE(LoadFrom<CGfb>(rawFile));
  ASSERT_TRUE(LoadFrom<CGfb>(packedFile));

  struct Case {
    const char* what;
    bool packed;
    // The lambdas capture nothing, which lets them convert to a plain function pointer.
    void (*edit)(std::vector<uint8_t>&);
  } cases[] = {
      {"wrong magic", false, [](std::vector<uint8_t>& f) { f[3] = 'X'; }},
      {"lower-case magic", false, [](std::vector<uint8_t>& f) { f[0] = 'g'; }},
      {"short header", false, [](std::vector<uint8_t>& f) { f.resize(40); }},
      {"truncated pixels", false, [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }},
      {"truncated stream", true, [](std::vector<uint8_t>& f) { f.resize(f.size() - 5); }},
      {"raw size not width x 4 x height", false, [](std::vector<uint8_t>& f) { WriteLe32(&f[16], 20 * 4 * 10 - 4); }},
      {"negative width", false, [](std::vector<uint8_t>& f) { WriteLe32(&f[28], static_cast<uint32_t>(-20)); }},
      {"negative height", false, [](std::vector<uint8_t>& f) { WriteLe32(&f[32], static_cast<uint32_t>(-10)); }},
      {"zero width", false, [](std::vector<uint8_t>& f) { WriteLe32(&f[28], 0); }},
      {"huge size", false,
       [](std::vector<uint8_t>& f) {
         // The three fields agree with each other: 16385 x 4 x 16385 = 1,073,872,900 still fits in
         // 32 bits. The raw size check therefore cannot be what refuses this file.
         WriteLe32(&f[28], 16385);
         WriteLe32(&f[32], 16385);
         WriteLe32(&f[16], static_cast<uint32_t>(16385u * 4 * 16385));
       }},
      {"bit count 24", false, [](std::vector<uint8_t>& f) { WriteLe16(&f[38], 24); }},
      {"packed size beyond the file", true, [](std::vector<uint8_t>& f) { WriteLe32(&f[12], 1u << 30); }},
      {"raw size no stream can reach", true,
       [](std::vector<uint8_t>& f) {
         // 64 x 64 pixels out of a stream of a few hundred bytes.
         WriteLe32(&f[28], 64);
         WriteLe32(&f[32], 64);
         // 16384 matches the new width and height, so the refusal has to come from the stream
         // being too short for that output.
         WriteLe32(&f[16], 64 * 4 * 64);
       }},
      {"uncompressed with a packed size", false, [](std::vector<uint8_t>& f) { WriteLe32(&f[12], 100); }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row keeps one edit from leaking into the next.
    std::vector<uint8_t> f = c.packed ? packedFile : rawFile;
    c.edit(f);
    EXPECT_FALSE(LoadFrom<CGfb>(f)) << c.what;
  }
}

TEST(Gfb, UncompressedFlagZeroAndPackedZeroReadsRawBytes) {
  // The vector starts zeroed, which leaves the scramble flag, the compression flag and the packed
  // size at 0.
  std::vector<uint8_t> file(64 + 2 * 2 * 4);
  std::memcpy(file.data(), "GFB ", 4);
  WriteLe32(&file[16], 16);
  BitmapInfoHeader::Make(2, 2).Write(&file[24]);  // data offset field left 0: it is not read
  // The values run from 0 to 165 without repeating, so a shifted or reordered byte would show.
  for (int i = 0; i < 16; ++i) file[64 + i] = static_cast<uint8_t>(i * 11);
  auto back = LoadFrom<CGfb>(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::memcmp(back->Bits(), &file[64], 16), 0);
}

TEST(Gef, RoundTripsBehindAMaskedHeader) {
  CGef out;
  ASSERT_TRUE(out.Create(13, 7));
  test::Noise(out, 9);
  std::vector<uint8_t> file;
  ASSERT_TRUE(out.Encode(file));
  // 4 bytes of magic and a 40-byte info header, then 13 x 4 x 7 = 364 bytes of pixels: 408 in
  // total. Info header fields sit 4 bytes further on than their own offsets.
  ASSERT_EQ(file.size(), 44u + 13 * 4 * 7);
  EXPECT_EQ(std::memcmp(file.data(), "GGEF", 4), 0);
  // Size, width, height and the resolutions are masked; the rest is plain.
  EXPECT_EQ(ReadLe32(&file[4]), 40u ^ kGefHeaderMask);
  EXPECT_EQ(ReadLe32(&file[8]), 13u ^ kGefHeaderMask);
  EXPECT_EQ(ReadLe32(&file[12]), 7u ^ kGefHeaderMask);
  EXPECT_EQ(ReadLe16(&file[16]), 1);
  EXPECT_EQ(ReadLe16(&file[18]), 32);
  // The resolutions are 0, and 0 XOR the mask is the mask itself.
  EXPECT_EQ(ReadLe32(&file[28]), kGefHeaderMask);
  EXPECT_EQ(ReadLe32(&file[32]), kGefHeaderMask);
  auto back = LoadFrom<CGef>(file);
  ASSERT_TRUE(back);
  EXPECT_TRUE(SamePixels(*back, out));

  // Header edits must allow for the mask. The huge height is masked, so it reads back as
  // 0x7FFFFFFF; the bare 13 turns into 13 ^ kGefHeaderMask once the reader unmasks it.
  struct Case {
    const char* what;
    void (*edit)(std::vector<uint8_t>&);
  } cases[] = {
      {"magic GGEG", [](std::vector<uint8_t>& f) { f[3] = 'G'; }},
      {"magic with a zero byte", [](std::vector<uint8_t>& f) { f[2] = 0; }},
      {"unmasked width", [](std::vector<uint8_t>& f) { WriteLe32(&f[8], 13); }},
      {"truncated", [](std::vector<uint8_t>& f) { f.pop_back(); }},
      {"huge height", [](std::vector<uint8_t>& f) { WriteLe32(&f[12], 0x7FFFFFFFu ^ kGefHeaderMask); }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> f = file;
    c.edit(f);
    EXPECT_FALSE(LoadFrom<CGef>(f)) << c.what;
  }
}

// A BMP file image of bitCount bits per pixel with rows padded to 4 bytes.
std::vector<uint8_t> BmpFile(int w, int h, int bitCount, const std::vector<uint8_t>& rows) {
  // 14 bytes of file header plus 40 of info header. The rows are copied as given, with no check
  // against w, h or bitCount, which is how callers make truncated files.
  std::vector<uint8_t> f(54 + rows.size());
  f[0] = 'B';
  f[1] = 'M';
  WriteLe32(&f[2], static_cast<uint32_t>(54 + rows.size()));
  WriteLe32(&f[10], 54);
  BitmapInfoHeader info = BitmapInfoHeader::Make(w, h);
  info.bitCount = static_cast<uint16_t>(bitCount);
  info.Write(&f[14]);
  for (size_t i = 0; i < rows.size(); ++i) f[54 + i] = rows[i];
  return f;
}

// Takes the file by value, so it can shorten a temporary inside a table. A cut at 30 leaves the
// 14-byte file header and 16 bytes of the info header.
std::vector<uint8_t> Cut(std::vector<uint8_t> f, size_t n) {
  f.resize(n);
  return f;
}

TEST(Bmp, ReadsThirtyTwoBitsAndWidensTwentyFour) {
  // 3 x 2 at 24 bits: rows of 9 bytes padded to 12, bottom row first.
  std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  auto image = LoadFrom<CBmp>(BmpFile(3, 2, 24, rows));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->PixelAt(0, 1), 0x00030201u);  // bottom line, alpha 0
  EXPECT_EQ(image->PixelAt(2, 1), 0x00090807u);
  // The top line starts at offset 12, so its pixel 1 is 14, 15, 16, stored blue first. A reader
  // that ignored the padding would start at offset 9 and find 11, 12, 13 here.
  EXPECT_EQ(image->PixelAt(1, 0), 0x00100F0Eu);

  // A 3 x 2 picture needs 24 bytes at either depth: 9 padded to 12 per row at 24 bits, 12 at 32
  // bits. The truncated rows are thus one byte short. The 16-bit row has its full 2 x 8 bytes,
  // leaving the bit count as the reason to refuse it.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"16 bits", BmpFile(3, 2, 16, std::vector<uint8_t>(16))},
      {"24 bits truncated", BmpFile(3, 2, 24, std::vector<uint8_t>(23))},
      {"32 bits truncated", BmpFile(3, 2, 32, std::vector<uint8_t>(23))},
      {"negative width", BmpFile(-3, 2, 32, std::vector<uint8_t>(24))},
      {"huge", BmpFile(100000, 100000, 32, std::vector<uint8_t>(24))},
      {"cut in the headers", Cut(BmpFile(3, 2, 32, std::vector<uint8_t>(24)), 30)},
  };
  for (auto& c : cases) EXPECT_FALSE(LoadFrom<CBmp>(c.file)) << c.what;
  // 32 bits with bit fields and a larger header, as image editors write them.
  auto fields = [](uint32_t red) {
    std::vector<uint8_t> f = BmpFile(2, 1, 32, {1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<uint8_t> extra(68);  // a 108-byte header: masks at its byte 40
    WriteLe32(&extra[0], red);
    WriteLe32(&extra[4], 0x0000FF00);
    WriteLe32(&extra[8], 0x000000FF);
    WriteLe32(&extra[12], 0xFF000000);
    // The extra header bytes go between the 40-byte header and the pixels, which move from offset
    // 54 to 122. The data offset and header size have to follow; the file size field keeps 62
    // although the file is now 130 bytes, and loading must still succeed.
    f.insert(f.begin() + 54, extra.begin(), extra.end());
    WriteLe32(&f[10], 54 + 68);
    WriteLe32(&f[14], 108);
    // Compression value 3 means bit fields, which makes the channel masks count.
    WriteLe32(&f[30], 3);
    return f;
  };
  auto editor = LoadFrom<CBmp>(fields(0x00FF0000));
  ASSERT_TRUE(editor);
  // The fourth byte, 8, survives as alpha in a 32-bit file, unlike the 24-bit case where alpha
  // becomes 0.
  EXPECT_EQ(editor->PixelAt(1, 0), 0x08070605u);
  EXPECT_FALSE(LoadFrom<CBmp>(fields(0x000000FF)));  // swapped channels are refused

  auto wrongMagic = BmpFile(1, 1, 32, std::vector<uint8_t>(4));
  wrongMagic[1] = 'A';
  EXPECT_FALSE(LoadFrom<CBmp>(wrongMagic));
}

class ImageFiles : public ::testing::Test {
 protected:
  test::TempDir dir{"images"};
  FileSystem fs;

  // Creates missing parent folders first. A failed ASSERT leaves just this helper, so the test
  // that called it is marked failed but runs on.
  void Write(const std::string& rel, const std::vector<uint8_t>& data) {
    std::filesystem::create_directories(std::filesystem::path(dir / rel).parent_path());
    ASSERT_TRUE(fs.WriteAll(dir / rel, data));
  }
};

TEST_F(ImageFiles, SaveAndLoadBackThroughTheFactoryInEveryFormat) {
  CBmp picture;
  ASSERT_TRUE(picture.Create(33, 17));
  test::Bands(picture);
  for (const char* name : {"p.gfb", "p.gef", "p.bmp"}) {
    auto image = MakeImage(ImageFormatOf(name));
    ASSERT_TRUE(image && image->Create(33, 17));
    picture.CopyPixelsTo(*image);
    ASSERT_EQ(image->Save(fs, dir / name), 1) << name;
    auto back = LoadImageFile(fs, dir / name);
    ASSERT_TRUE(back) << name;
    EXPECT_TRUE(SamePixels(*back, picture)) << name;
  }
  // Saving over a longer old file leaves no stale bytes behind.
  CGef small;
  ASSERT_TRUE(small.Create(2, 2));
  ASSERT_EQ(small.Save(fs, dir / "p.gef"), 1);
  // The 33 x 17 picture saved under this name took 44 + 33 x 4 x 17 = 2288 bytes. The new file
  // must be 60 bytes, so Save has to truncate and not merely overwrite the start.
  EXPECT_EQ(std::filesystem::file_size(dir / "p.gef"), 44u + 16);
}

TEST_F(ImageFiles, LoadsFromAnOpenFileAtItsPosition) {
  CGfb picture;
  ASSERT_TRUE(picture.Create(5, 3));
  test::Bands(picture);
  // The 100 filler bytes would fail the magic check, so success shows that Load starts at the
  // reader's position and not at the start of the file.
  std::vector<uint8_t> file(100, 0xEE);  // something before the picture, as in a save file
  std::vector<uint8_t> gfb;
  ASSERT_TRUE(picture.Encode(gfb));
  file.insert(file.end(), gfb.begin(), gfb.end());
  Write("embedded.dat", file);
  FileReader reader;
  ASSERT_TRUE(reader.Open(fs, dir / "embedded.dat"));
  ASSERT_TRUE(reader.Seek(100));
  CGfb back;
  ASSERT_EQ(back.Load(reader), 1);
  EXPECT_TRUE(SamePixels(back, picture));
  // From one byte further on the header is wrong and nothing loads.
  ASSERT_TRUE(reader.Seek(101));
  // back still holds the picture from the first load, so this also checks that a failed Load
  // empties the surface.
  EXPECT_EQ(back.Load(reader), 0);
  EXPECT_TRUE(back.IsEmpty());
}

TEST_F(ImageFiles, ExtensionsChooseTheClassCaseSensitively) {
  EXPECT_EQ(ImageFormatOf("a/b.bmp"), ImageFormat::Bmp);
  EXPECT_EQ(ImageFormatOf("x.gef"), ImageFormat::Gef);
  EXPECT_EQ(ImageFormatOf("x.gfb"), ImageFormat::Gfb);
  EXPECT_EQ(ImageFormatOf("x.jpg"), ImageFormat::Jpg);
  EXPECT_EQ(ImageFormatOf("x.GFB"), ImageFormat::None);
  EXPECT_EQ(ImageFormatOf("x.jpeg"), ImageFormat::None);
  // A dot in a folder name does not count as an extension.
  EXPECT_EQ(ImageFormatOf("dir.gfb/file"), ImageFormat::None);

  CGfb picture;
  ASSERT_TRUE(picture.Create(4, 4));
  std::vector<uint8_t> file;
  ASSERT_TRUE(picture.Encode(file));
  // The same good bytes go under both names, so the letter case of the extension alone decides
  // which one loads.
  Write("ok.gfb", file);
  Write("UP.GFB", file);
  Write("bad.gfb", {'G', 'F', 'B'});
  EXPECT_TRUE(LoadImageFile(fs, dir / "ok.gfb"));
  EXPECT_FALSE(LoadImageFile(fs, dir / "UP.GFB"));
  EXPECT_FALSE(LoadImageFile(fs, dir / "bad.gfb"));
  EXPECT_FALSE(LoadImageFile(fs, dir / "missing.gfb"));
  // A GFB under another extension is read by that extension's class.
  Write("gfb.bmp", file);
  // The bytes begin with "GF", not "BM", and the loader does not fall back to another class by
  // looking at the content.
  EXPECT_FALSE(LoadImageFile(fs, dir / "gfb.bmp"));
}

TEST_F(ImageFiles, PicturesLoadFromPackMembers) {
  CGfb picture;
  ASSERT_TRUE(picture.Create(8, 6));
  test::Bands(picture);
  std::vector<uint8_t> file;
  ASSERT_TRUE(picture.Encode(file));
  CPackWriter pack;
  ASSERT_TRUE(pack.Add("other.gfb", {1, 2, 3}));
  ASSERT_TRUE(pack.Add("Black.gfb", file));
  std::filesystem::create_directories(dir.path() / "gfb");
  // The pack is a single file named bg. The paths below go on past it as if it were a folder, and
  // the loader has to resolve the last part as a member.
  ASSERT_TRUE(pack.Write(fs, dir / "gfb/bg"));
  auto back = LoadImageFile(fs, dir / "gfb/bg/black.gfb");  // member names match without letter case
  ASSERT_TRUE(back);
  EXPECT_TRUE(SamePixels(*back, picture));
  // This member exists but holds three bytes, too few for a header; the next name is not in the
  // pack. Both must come back as null.
  EXPECT_FALSE(LoadImageFile(fs, dir / "gfb/bg/other.gfb"));
  EXPECT_FALSE(LoadImageFile(fs, dir / "gfb/bg/none.gfb"));
}

}  // namespace
}  // namespace sce
