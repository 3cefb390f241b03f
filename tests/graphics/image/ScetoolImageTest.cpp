// scetool image: conversions that load back identically, the GFB options,
// --info, and bad input.
#include <gtest/gtest.h>

#include <filesystem>

#include "ImageTestSupport.h"
#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"
#include "graphics/surface/BitmapHeader.h"
#include "platform/FileSystem.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

std::string Tool() { return test::BinaryDir() + "/scetool"; }

// Each test gets a fresh fixture, so it starts from the same 37 x 21 picture, both in memory and
// as in.bmp, and may change its copy freely.
class ScetoolImage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so a build without the tool reports
    // skips, not failures.
    if (!std::filesystem::exists(Tool())) GTEST_SKIP() << "scetool not built";
    ASSERT_TRUE(original.Create(37, 21));
    // The bands give long runs of equal pixels; the alpha loop then overwrites the fourth byte of
    // each pixel. As 7 is odd, i * 7 modulo 256 takes all 256 values within the first 256 of the
    // 777 pixels, and pixels 0, 256, 512 and 768 get alpha 0.
    test::Bands(original);
    // Every alpha value, and colour behind fully transparent pixels, must survive.
    for (int i = 0; i < 37 * 21; ++i) original.Bits()[i * 4 + 3] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> bmp;
    original.WriteBmp(bmp);
    ASSERT_TRUE(fs.WriteAll(dir / "in.bmp", bmp));
  }
  // Takes the arguments by value, so putting the program and subcommand in front leaves the
  // caller's list as it was.
  test::RunResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {Tool(), "-q", "image"});
    return test::RunProgram(args);
  }
  // An unreadable file comes back as an empty vector, which is why callers check the size before
  // they index into the bytes.
  std::vector<uint8_t> Read(const std::string& rel) { return fs.ReadAll(dir / rel).value_or(std::vector<uint8_t>{}); }

  test::TempDir dir{"scetool_image"};
  FileSystem fs;
  CBmp original;
};

TEST_F(ScetoolImage, EveryFormatLoadsBackIdentically) {
  // in.bmp -> a.png -> b.gfb (each option set) -> c.gef -> d.bmp, each step
  // checked with the runtime's own loader.
  ASSERT_EQ(Run({dir / "in.bmp", dir / "a.png"}).exitCode, 0);
  // Every pass overwrites b.gfb, c.gef and d.BMP, so the tool must also replace existing outputs.
  // The exit code checks keep a failed run from passing on the files of the pass before.
  for (std::vector<std::string> options : {std::vector<std::string>{}, {"--compress"}, {"--scramble"},
                                           {"--compress", "--scramble"}}) {
    std::vector<std::string> args = {dir / "a.png", dir / "b.gfb"};
    args.insert(args.end(), options.begin(), options.end());
    ASSERT_EQ(Run(args).exitCode, 0);
    const auto gfb = Read("b.gfb");
    ASSERT_GE(gfb.size(), 64u);
    // The two-option case has both flags set; with a single option its text decides, and with none
    // both stay false.
    const bool compress = options.size() == 2 || (options.size() == 1 && options[0] == "--compress");
    const bool scramble = options.size() == 2 || (options.size() == 1 && options[0] == "--scramble");
    // The flag at offset 8 tells compression and the one at offset 4 scrambling; both must follow
    // the options independently.
    EXPECT_EQ(ReadLe32(&gfb[8]) != 0, compress);
    EXPECT_EQ(ReadLe32(&gfb[4]) != 0, scramble);
    auto loaded = test::LoadFrom<CGfb>(gfb);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(test::SamePixels(*loaded, original));

    ASSERT_EQ(Run({dir / "b.gfb", dir / "c.gef"}).exitCode, 0);
    auto gef = test::LoadFrom<CGef>(Read("c.gef"));
    ASSERT_TRUE(gef);
    EXPECT_TRUE(test::SamePixels(*gef, original));
    ASSERT_EQ(Run({dir / "c.gef", dir / "d.BMP"}).exitCode, 0);  // the tool takes capital extensions
    auto bmp = test::LoadFrom<CBmp>(Read("d.BMP"));
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(test::SamePixels(*bmp, original));
  }
}

TEST_F(ScetoolImage, NoisyPicturesAreStoredUncompressedEvenWithCompress) {
  test::Noise(original, 3);
  // in.bmp still holds the banded picture from SetUp, so the noisy one needs a file of its own.
  std::vector<uint8_t> bmp;
  original.WriteBmp(bmp);
  ASSERT_TRUE(fs.WriteAll(dir / "noise.bmp", bmp));
  ASSERT_EQ(Run({dir / "noise.bmp", dir / "n.gfb", "--compress"}).exitCode, 0);
  const auto gfb = Read("n.gfb");
  ASSERT_GE(gfb.size(), 64u);
  // Compression was asked for, yet the flag at offset 8 and the field at offset 12 must both be 0.
  EXPECT_EQ(ReadLe32(&gfb[8]), 0u);
  EXPECT_EQ(ReadLe32(&gfb[12]), 0u);
  auto loaded = test::LoadFrom<CGfb>(gfb);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(test::SamePixels(*loaded, original));
}

TEST_F(ScetoolImage, JpegConvertsWithAlphaZeroOrOpaque) {
  // JPEG is lossy, so the two conversions are compared with each other and not with the source
  // ramp, which runs in red from 0 to 230.
  ASSERT_TRUE(fs.WriteAll(dir / "p.jpg", test::EncodeJpeg(24, 16, false, false, [](int x, int) {
    return static_cast<uint32_t>(x * 10) << 16;
  })));
  ASSERT_EQ(Run({dir / "p.jpg", dir / "p.gfb"}).exitCode, 0);
  ASSERT_EQ(Run({dir / "p.jpg", dir / "q.gfb", "--opaque"}).exitCode, 0);
  auto plain = test::LoadFrom<CGfb>(Read("p.gfb"));
  auto opaque = test::LoadFrom<CGfb>(Read("q.gfb"));
  ASSERT_TRUE(plain && opaque);
  // Starts at the first alpha byte and steps a pixel at a time; i - 1 is the red byte, the channel
  // that carries the ramp.
  for (size_t i = 3; i < plain->ByteSize(); i += 4) {
    ASSERT_EQ(plain->Bits()[i], 0);
    ASSERT_EQ(opaque->Bits()[i], 255);
    ASSERT_EQ(plain->Bits()[i - 1], opaque->Bits()[i - 1]);
  }
}

TEST_F(ScetoolImage, InfoDescribesTheFile) {
  ASSERT_EQ(Run({dir / "in.bmp", dir / "i.gfb", "--compress"}).exitCode, 0);
  // The shell receives the tool as $0, the picture as $1 and this path as $2, quoted so that
  // spaces in a path do not split it.
  const std::string out = dir / "info.txt";
  // The description goes to standard output; a shell redirects it to a file.
  test::RunResult r = test::RunProgram({"/bin/sh", "-c", "\"$0\" image --info \"$1\" > \"$2\"", Tool(), dir / "i.gfb", out});
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string text = test::ReadText(out);
  EXPECT_NE(text.find("GFB, 37 x 21"), std::string::npos) << text;
  EXPECT_NE(text.find("compression flag 1"), std::string::npos) << text;
  // 37 * 21 pixels of 4 bytes are 3108, the size before compression.
  EXPECT_NE(text.find("raw size 3108"), std::string::npos) << text;
}

TEST_F(ScetoolImage, BadInputFailsWithTheFileNamed) {
  // Seven bytes: the file opens with the GFB letters but ends far short of the 64 bytes the other
  // tests expect at least.
  ASSERT_TRUE(fs.WriteAll(dir / "bad.gfb", std::vector<uint8_t>{'G', 'F', 'B', ' ', 1, 2, 3}));
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{dir / "bad.gfb", dir / "x.png"}, "bad.gfb"},
      {{dir / "missing.png", dir / "x.gfb"}, "missing.png"},
      {{dir / "in.bmp", dir / "x.jpg"}, "x.jpg"},
      {{dir / "in.bmp", dir / "x.png", "--compress"}, "--compress"},
      {{dir / "in.bmp"}, "IN and OUT"},
  };
  // Bad files and bad usage alike must exit with 2 and name the culprit on standard error.
  for (const auto& c : cases) {
    test::RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.mentions;
    EXPECT_NE(r.stderrText.find(c.mentions), std::string::npos) << r.stderrText;
  }
  // Two of the cases name x.png as their output, one with a broken input and one with a refused
  // option; neither may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

}  // namespace
}  // namespace sce
