// A line of Japanese text in the Gothic face and the same line in the vertical
// Mincho face, compared with the golden picture kept beside this test (a plain
// PGM file, so a change shows in a diff and in any image viewer). With
// SCE_UPDATE_GOLDEN=1 the test writes the golden picture instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "graphics/text/LayerText.h"
#include "platform/FreeTypeFonts.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

constexpr int kWidth = 480, kHeight = 64;

std::vector<int> RenderLines() {
  FreeTypeFontService fonts;
  CLayer target;
  EXPECT_TRUE(target.CreateBlank(kWidth, kHeight));
  FillSurface(*target.Image(), 0x000000);
  const std::string text = Utf8ToSjis("漢字とかな、カタカナ。「全角」！？ー…");
  struct Line {
    const char* face;
    int y;
  } lines[] = {{"ＭＳ ゴシック", 4}, {"@ＭＳ 明朝", 34}};
  for (const auto& l : lines) {
    CLayerText t(fonts);
    EXPECT_TRUE(t.SetFont(24, 0, Utf8ToSjis(l.face)));
    EXPECT_TRUE(t.Render(text, 4, l.y, 0xFFFFFF));
    EXPECT_EQ(t.GlyphCount(), 19);
    t.BlendOnto(target);
  }
  std::vector<int> grey;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) grey.push_back((target.Image()->PixelAt(x, y) >> 8) & 0xFF);
  return grey;
}

void WritePgm(const std::string& path, const std::vector<int>& grey) {
  std::ofstream out(path);
  out << "P2\n" << kWidth << " " << kHeight << "\n255\n";
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) out << grey[size_t(y) * kWidth + x] << (x + 1 < kWidth ? " " : "\n");
  }
}

bool ReadPgm(const std::string& path, std::vector<int>& grey) {
  std::ifstream in(path);
  std::string magic;
  int w = 0, h = 0, max = 0;
  if (!(in >> magic >> w >> h >> max) || magic != "P2" || w != kWidth || h != kHeight) return false;
  grey.resize(size_t(w) * h);
  for (int& v : grey)
    if (!(in >> v)) return false;
  return true;
}

TEST(GoldenTextTest, JapaneseLineMatchesTheGoldenPicture) {
  const char* src = std::getenv("SCE_SOURCE_DIR");
  if (!src) src = SCE_TEST_SOURCE_DIR;
  const std::string golden = std::string(src) + "/tests/graphics/text/golden/japanese_line.pgm";
  std::vector<int> actual = RenderLines();
  if (const char* update = std::getenv("SCE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    WritePgm(golden, actual);
    GTEST_SKIP() << "wrote " << golden;
  }
  std::vector<int> expected;
  ASSERT_TRUE(ReadPgm(golden, expected)) << golden;
  // Another FreeType release may move the odd edge pixel; a face, size,
  // layout or rotation error changes whole glyphs.
  int differing = 0, maxDiff = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    int d = std::abs(actual[i] - expected[i]);
    maxDiff = std::max(maxDiff, d);
    differing += d > 48;
  }
  if (differing > int(actual.size()) / 200) {
    const char* bin = std::getenv("SCE_BINARY_DIR");
    std::string out = std::string(bin ? bin : ".") + "/japanese_line.actual.pgm";
    WritePgm(out, actual);
    FAIL() << differing << " pixels differ (largest difference " << maxDiff << "); the picture drawn is " << out;
  }
}

}  // namespace
}  // namespace sce
