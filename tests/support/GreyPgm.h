#pragma once
// Golden pictures of one grey channel as plain PGM files ("P2"), so that a
// change shows in a diff and in any image viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace sce::test {

inline void WriteGreyPgm(const std::string& path, int width, int height, const std::vector<int>& grey) {
  std::ofstream out(path);
  out << "P2\n" << width << " " << height << "\n255\n";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out << grey[size_t(y) * width + x] << (x + 1 < width ? " " : "\n");
}

// False when the file is missing, is no plain PGM or has another size.
inline bool ReadGreyPgm(const std::string& path, int width, int height, std::vector<int>& grey) {
  std::ifstream in(path);
  std::string magic;
  int w = 0, h = 0, max = 0;
  if (!(in >> magic >> w >> h >> max) || magic != "P2" || w != width || h != height) return false;
  grey.resize(size_t(w) * h);
  for (int& v : grey)
    if (!(in >> v)) return false;
  return true;
}

// SCE_UPDATE_GOLDEN=1: the golden tests write their pictures instead of comparing.
inline bool UpdatingGoldens() {
  const char* update = std::getenv("SCE_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// Compares a drawing of text with its golden picture. The tolerance is for
// antialiasing only: another FreeType release may move the odd edge pixel by
// a few levels, while a misplaced line, face, size or colour changes whole
// glyphs, far more than one pixel in 200 by more than 48 levels. On a
// mismatch the drawing is written to actualPath for a look.
inline ::testing::AssertionResult MatchesGreyGolden(const std::string& golden, int width, int height,
                                                    const std::vector<int>& actual, const std::string& actualPath) {
  std::vector<int> expected;
  if (!ReadGreyPgm(golden, width, height, expected)) return ::testing::AssertionFailure() << "cannot read " << golden;
  int differing = 0, maxDiff = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    int d = std::abs(actual[i] - expected[i]);
    maxDiff = std::max(maxDiff, d);
    differing += d > 48;
  }
  if (differing <= int(actual.size()) / 200) return ::testing::AssertionSuccess();
  WriteGreyPgm(actualPath, width, height, actual);
  return ::testing::AssertionFailure() << differing << " pixels differ (largest difference " << maxDiff
                                       << "); the picture drawn is " << actualPath;
}

}  // namespace sce::test
