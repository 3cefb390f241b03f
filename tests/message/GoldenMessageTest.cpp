// A three-line Japanese message with a name plate and a ruby, as the window
// shows it once complete, compared with the golden picture kept in
// tests/graphics/text/golden (a plain PGM of the green channel of the lower part of
// the screen). With SCE_UPDATE_GOLDEN=1 the test writes the golden picture.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "message/MessageGame.h"

namespace sce::test {
namespace {

constexpr int kTop = 400, kWidth = 800, kHeight = 200;

void WritePgm(const std::string& path, const std::vector<int>& grey) {
  std::ofstream out(path);
  out << "P2\n" << kWidth << " " << kHeight << "\n255\n";
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) out << grey[size_t(y) * kWidth + x] << (x + 1 < kWidth ? " " : "\n");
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
  if (const char* update = std::getenv("SCE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    WritePgm(golden, actual);
    GTEST_SKIP() << "wrote " << golden;
  }
  std::vector<int> expected;
  ASSERT_TRUE(ReadPgm(golden, expected)) << golden;
  // Tolerance for antialiasing only: another FreeType release may move the odd
  // edge pixel by a few levels; a misplaced line, ruby, name or colour changes
  // whole glyphs, far more than one pixel in 200 by more than 48 levels.
  int differing = 0, maxDiff = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    const int d = std::abs(actual[i] - expected[i]);
    maxDiff = std::max(maxDiff, d);
    differing += d > 48;
  }
  if (differing > int(actual.size()) / 200) {
    const std::string out = dir_ / "message_window.actual.pgm";
    WritePgm(out, actual);
    std::filesystem::copy_file(out, std::filesystem::temp_directory_path() / "message_window.actual.pgm",
                               std::filesystem::copy_options::overwrite_existing);
    FAIL() << differing << " pixels differ (largest difference " << maxDiff
           << "); the picture drawn is in the temporary directory as message_window.actual.pgm";
  }
}

}  // namespace
}  // namespace sce::test
