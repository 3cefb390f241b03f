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
#include "support/GreyPgm.h"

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

TEST(GoldenTextTest, JapaneseLineMatchesTheGoldenPicture) {
  const char* src = std::getenv("SCE_SOURCE_DIR");
  if (!src) src = SCE_TEST_SOURCE_DIR;
  const std::string golden = std::string(src) + "/tests/graphics/text/golden/japanese_line.pgm";
  std::vector<int> actual = RenderLines();
  if (test::UpdatingGoldens()) {
    test::WriteGreyPgm(golden, kWidth, kHeight, actual);
    GTEST_SKIP() << "wrote " << golden;
  }
  const char* bin = std::getenv("SCE_BINARY_DIR");
  EXPECT_TRUE(test::MatchesGreyGolden(golden, kWidth, kHeight, actual,
                                      std::string(bin ? bin : ".") + "/japanese_line.actual.pgm"));
}

}  // namespace
}  // namespace sce
