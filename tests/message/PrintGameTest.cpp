// Fixture games with a message window, run by the headless binary and
// checked through screenshots, variable dumps and the log.
#include "message/MessageGame.h"

namespace sce::test {
namespace {

class PrintGame : public MessageGame {};

// The text area of the first line and the click-wait mark.
constexpr int kLineTop = kTextY, kLineBottom = kTextY + 30;

TEST_F(PrintGame, TextIsRevealedGlyphByGlyphAndAClickGoesOn) {
  WriteGame(
      "Title(){\n"
      "  Print(ABCDEFGHIJ);\n"
      "  SetSysParam($sys_after1, 1);\n"
      "  Print(KLMNOPQRST);\n"
      "  SetSysParam($sys_after2, 1);\n"
      "  Wait(100000);\n"
      "}\n");
  std::string in;
  for (int ms : {60, 160, 260, 360, 700, 1500, 1560}) in += Shot(ms, "t" + std::to_string(ms));
  in += Dump(1500, "before") + "at 1520 click 400 300\n" + Dump(1540, "after");
  Run(in, 2000);
  std::vector<int> counts;
  for (int ms : {60, 160, 260, 360, 700, 1500})
    counts.push_back(TextPixels("t" + std::to_string(ms), kTextX, kLineTop, 400, kLineBottom));
  // Ten glyphs at 40 ms each: growing until 400 ms, then complete and still.
  for (size_t i = 1; i < 4; ++i) EXPECT_LT(counts[i - 1], counts[i]) << i;
  EXPECT_GT(counts[0], 0);
  EXPECT_LT(counts[3], counts[4]);
  EXPECT_EQ(counts[4], counts[5]);
  // The mark: hidden during the reveal, animating afterwards.
  EXPECT_EQ(Pixel("t160", 710, 570), kFrameShown);
  EXPECT_NE(Pixel("t700", 710, 570), kFrameShown);
  const std::string before = DumpFile("before"), after = DumpFile("after");
  EXPECT_EQ(Value(before, "$sys_after1"), "<none>");
  EXPECT_EQ(Value(after, "$sys_after1"), "1");
  EXPECT_EQ(Value(after, "$sys_after2"), "<none>");
  // The click cleared the first text; the second has begun.
  EXPECT_LT(TextPixels("t1560", kTextX, kLineTop, 400, kLineBottom), counts[5] / 2);
}

}  // namespace
}  // namespace sce::test
