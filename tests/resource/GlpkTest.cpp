/*
 * Checks the GLPK container, a 12-byte header followed by an LZSS stream whose bytes may be
 * inverted. The first test assembles files by hand from a header and a fixed stream, so reading is
 * checked without relying on the encoder. The second builds files with the encoder, writes them to
 * disk and loads them back, comparing both the content and the header fields kept by the reader.
 * Failures must return -1, and in the hand-made cases also leave the output empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/FileSystem.h"
#include "resource/Lzss.h"

namespace sce {
namespace {

using Bytes = std::vector<uint8_t>;

// Both numbers are stored lowest byte first, the size at offset 4 and the flag at offset 8, so 19
// becomes 13 00 00 00 in hex. The magic must have at least four characters, since four are copied.
Bytes Header(const char* magic, uint32_t size, uint32_t inverted) {
  Bytes h(12);
  std::memcpy(h.data(), magic, 4);
  for (int i = 0; i < 4; ++i) {
    h[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    h[8 + i] = static_cast<uint8_t>(inverted >> (8 * i));
  }
  return h;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Inverted(Bytes b) {
  for (auto& x : b) x = static_cast<uint8_t>(~x);
  return b;
}

// Flag byte 0x01 marks one literal, then a reference. EE FF gives position 0xFEE (4078) and length
// 15 + 3 = 18. The literal was itself stored at 4078, so the copy overlaps its own output and
// repeats 'A', 1 + 18 = 19 bytes in all.
const Bytes kStream{0x01, 'A', 0xEE, 0xFF};  // 19 x 'A'

TEST(Glpk, ReadsHandMadeFiles) {
  struct Case {
    const char* what;
    Bytes file;
    int result;
    Bytes content;
  };
  // Size 5 ends in the middle of the 18-byte reference and still succeeds, while size 20 asks for
  // one byte more than the stream yields and fails.
  const Case cases[] = {
      {"plain", Concat(Header("GLPK", 19, 0), kStream), 0, Bytes(19, 'A')},
      {"inverted with flag 1", Concat(Header("GLPK", 19, 1), Inverted(kStream)), 0, Bytes(19, 'A')},
      {"inverted with any non-zero flag", Concat(Header("GLPK", 5, 0x80000000u), Inverted(kStream)), 0, Bytes(5, 'A')},
      {"header size 0", Concat(Header("GLPK", 0, 0), kStream), -1, {}},
      {"magic differs in case", Concat(Header("GLPk", 19, 0), kStream), -1, {}},
      {"shorter than the header", Bytes{'G', 'L', 'P', 'K', 19, 0, 0, 0, 0, 0, 0}, -1, {}},
      {"payload ends too early", Concat(Header("GLPK", 20, 0), kStream), -1, {}},
      {"size beyond what the payload can hold", Concat(Header("GLPK", 0xFFFFFFF0u, 0), kStream), -1, {}},
  };
  for (const Case& c : cases) {
    CLzss lzss;
    // Starts with a stale byte, so the failing cases show that the output is cleared.
    Bytes out{9};
    EXPECT_EQ(lzss.ReadGlpk(c.file, out), c.result) << c.what;
    EXPECT_EQ(out, c.content) << c.what;
  }
}

TEST(Glpk, BuildThenLoadFromDisk) {
  test::TempDir dir;
  FileSystem fs;
  std::string script = "#Title\n";
  // Only 17 different lines occur, which gives the encoder the repetition that the size check
  // below depends on.
  for (int i = 0; i < 300; ++i) script += "Print(\"line " + std::to_string(i % 17) + "\")\n";
  Bytes content(script.begin(), script.end());
  for (bool invert : {false, true}) {
    CLzss lzss;
    Bytes file;
    ASSERT_TRUE(lzss.BuildGlpk(content, invert, file));
    EXPECT_LT(file.size(), content.size());
    dir.Write("Scr/Main.scb", file);
    Bytes back;
    // Looked up without regard to letter case, as game scripts name their files.
    ASSERT_EQ(lzss.LoadGlpkFile(fs, dir / "scr/MAIN.SCB", back), 0) << invert;
    EXPECT_EQ(back, content);
    EXPECT_EQ(lzss.glpkHeader().decompressedSize, content.size());
    EXPECT_EQ(lzss.glpkHeader().inverted != 0, invert);
  }
  // Incompressible content is still stored as a stream.
  Bytes noise = test::RandomBytes(3000, 9), file, back;
  CLzss lzss;
  ASSERT_TRUE(lzss.BuildGlpk(noise, true, file));
  ASSERT_EQ(lzss.ReadGlpk(file, back), 0);
  EXPECT_EQ(back, noise);
  EXPECT_FALSE(lzss.BuildGlpk(Bytes{}, false, file));
  EXPECT_EQ(lzss.LoadGlpkFile(fs, dir / "missing.scb", back), -1);
}

}  // namespace
}  // namespace sce
