// A three-line Japanese message with a name plate and a ruby, as the window
// shows it once complete, compared with the golden picture kept in
// tests/graphics/text/golden (a plain PGM of the green channel of the lower part of
// the screen). With SCE_UPDATE_GOLDEN=1 the test writes the golden picture.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "message/MessageGame.h"
#include "support/GreyPgm.h"

namespace sce::test {
namespace {

constexpr int kTop = 400, kWidth = 800, kHeight = 200;

class GoldenMessage : public MessageGame {};

TEST_F(GoldenMessage, ThreeLinesWithANamePlateAndARuby) {
  WriteGame(
      "Title(){\n"
      "  Name(葵);\n"
      "  Print(「今日は/r海:うみ/rへ行こう。」/n波の音が聞こえる。/n/cFF8040遠くで/d鳥が鳴いた。);\n"
      "  Wait(100000);\n"
      "}\n");
  // A click completes the reveal; the mark is drawn in its first frame.
  Run("at 200 click 400 300\n" + Shot(260, "window"), 300);
  std::vector<int> actual;
  for (int y = kTop; y < kTop + kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) actual.push_back(int(Pixel("window", x, y) >> 8 & 0xFF));
  const char* src = std::getenv("SCE_SOURCE_DIR");
  if (!src) src = SCE_TEST_SOURCE_DIR;
  const std::string golden = std::string(src) + "/tests/graphics/text/golden/message_window.pgm";
  if (UpdatingGoldens()) {
    WriteGreyPgm(golden, kWidth, kHeight, actual);
    GTEST_SKIP() << "wrote " << golden;
  }
  EXPECT_TRUE(MatchesGreyGolden(golden, kWidth, kHeight, actual,
                                std::filesystem::temp_directory_path() / "message_window.actual.pgm"));
}

}  // namespace
}  // namespace sce::test
