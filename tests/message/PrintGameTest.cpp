// Fixture games with a message window, run by the headless binary and
// checked through screenshots, variable dumps and the log.
#include <sys/stat.h>

#include <thread>

#include "message/MessageGame.h"
#include "support/JsonLine.h"

namespace sce::test {
namespace {

// The text area of the first line and the click-wait mark.
constexpr int kLineTop = kTextY, kLineBottom = kTextY + 30;
constexpr int kTextRight = 690;  // left of the mark and the buttons

class PrintGame : public MessageGame {
 protected:
  // The brightest pixel of the first text line: read text is drawn in
  // $Print_prevcolor (red 255, green 255, blue 128), unread in white.
  uint32_t Brightest(const std::string& shot) {
    uint32_t best = 0;
    int bestSum = -1;
    for (int y = kLineTop; y < kLineBottom; ++y)
      for (int x = kTextX; x < kTextRight; ++x) {
        uint32_t p = Pixel(shot, x, y);
        int sum = int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF);
        if (sum > bestSum) bestSum = sum, best = p;
      }
    return best;
  }
};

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
  for (int ms : {60, 160, 260, 360, 700, 900, 1500, 1560}) in += Shot(ms, "t" + std::to_string(ms));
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
  EXPECT_NE(Pixel("t700", 710, 570), Pixel("t900", 710, 570));  // its frames change every 200 ms
  const std::string before = DumpFile("before"), after = DumpFile("after");
  EXPECT_EQ(Value(before, "$sys_after1"), "<none>");
  EXPECT_EQ(Value(after, "$sys_after1"), "1");
  EXPECT_EQ(Value(after, "$sys_after2"), "<none>");
  // The click cleared the first text; the second has begun.
  EXPECT_LT(TextPixels("t1560", kTextX, kLineTop, 400, kLineBottom), counts[5] / 2);
}

// The virtual time at which $sys_<name> was first set, to within the step of
// the dumps (-1 when never).
class TimedGame : public PrintGame {
 protected:
  std::string DumpsEvery(int from, int to, int step) {
    std::string in;
    for (int ms = from; ms <= to; ms += step) in += Dump(ms, "d" + std::to_string(ms));
    from_ = from, to_ = to, step_ = step;
    return in;
  }
  int FirstSet(const std::string& var) {
    for (int ms = from_; ms <= to_; ms += step_)
      if (Value(DumpFile("d" + std::to_string(ms)), var) != "<none>") return ms;
    return -1;
  }
  int from_ = 0, to_ = 0, step_ = 1;
};

TEST_F(TimedGame, AutoModeWaitsTheComputedTimeWithAndWithoutAVoice) {
  // 25 glyphs at 40 ms: a 1000 ms reveal, then 500 * (25 / 10 + 1) = 1500 ms.
  // 10 glyphs at 100 ms ("/w100") with a 2000 ms voice: the wait is
  // 2000 + 500 - 1000, so the next line comes 2500 ms after the text began.
  WriteVoice("ogg/v/aoi_001.wav", 2000);
  WriteGame(
      "Title(){\n"
      "  SetAuto(1);\n"
      "  Print(ABCDEFGHIJKLMNOPQRSTUVWXY);\n"
      "  SetSysParam($sys_first, 1);\n"
      "  Print(ABCDEFGHIJ/w100, ./ogg/v/aoi_001.wav);\n"
      "  SetSysParam($sys_second, 1);\n"
      "  Wait(100000);\n"
      "}\n");
  Run(DumpsEvery(2300, 5300, 20), 5400, "run", true);
  const int first = FirstSet("$sys_first"), second = FirstSet("$sys_second");
  // The voice starts with its text.
  EXPECT_FALSE(Audible("run", first - 200, first - 20));
  EXPECT_TRUE(Audible("run", first + 20, first + 200));
  EXPECT_GE(first, 2480);
  EXPECT_LE(first, 2560);
  EXPECT_GE(second - first, 2480);
  EXPECT_LE(second - first, 2540);
  EXPECT_EQ(Value(DumpFile("d2300"), "$sys_print_wait"), "1500");
  EXPECT_EQ(Value(DumpFile("d2300"), "$sys_auto"), "1");
  EXPECT_EQ(LogLines("diag"), 0) << log_;
}

TEST_F(TimedGame, AFixedWaitIsNotCutShortByClicks) {
  WriteGame(
      "Title(){\n"
      "  Print(ABC/a001000);\n"
      "  SetSysParam($sys_first, 1);\n"
      "  Wait(100000);\n"
      "}\n");
  std::string in = DumpsEvery(100, 1400, 20);
  for (int ms = 50; ms < 1000; ms += 100) in += "at " + std::to_string(ms) + " click 400 300\n";
  Run(in, 1500);
  const int first = FirstSet("$sys_first");
  EXPECT_GE(first, 1100);  // 3 glyphs at 40 ms, then exactly 1000 ms
  EXPECT_LE(first, 1200);
}

TEST_F(TimedGame, CtrlHeldShowsEveryTextAtOnceWithoutRaisingSkip) {
  WriteGame(
      "Title(){\n"
      "  Print(ABCDEFGHIJ);\n"
      "  SetSysParam($sys_first, 1);\n"
      "  Print(KLMNOPQRST);\n"
      "  SetSysParam($sys_second, 1);\n"
      "  Print(UVWXYZ);\n"
      "  SetSysParam($sys_third, 1);\n"
      "  while(1){ Wait(1000); }\n"
      "}\n");
  // Ctrl goes down during the first reveal: its key-down is a click, the
  // repeats of the held key the next; from then on the texts come at once.
  std::string in = DumpsEvery(100, 400, 10) + "at 100 ctrl down\nat 150 ctrl down\n" + Shot(300, "held");
  Run(in, 500);
  EXPECT_GE(FirstSet("$sys_first"), 150);
  EXPECT_LE(FirstSet("$sys_first"), 170);
  EXPECT_LE(FirstSet("$sys_third") - FirstSet("$sys_first"), 60);
  EXPECT_EQ(Value(DumpFile("d400"), "$sys_skip"), "0");
  EXPECT_GT(TextPixels("held", kTextX, kLineTop, 400, kLineBottom), 0);
}

TEST_F(PrintGame, AJoinedTextContinuesOnTheSameLine) {
  WriteGame(
      "Title(){\n"
      "  Print(ABCDE/j);\n"
      "  Print(FGHIJ);\n"
      "  SetSysParam($sys_first, 1);\n"
      "  Print(KL);\n"
      "  Wait(100000);\n"
      "}\n");
  std::string in = Shot(600, "first") + "at 700 click 400 300\n" + Shot(1200, "joined") + Dump(1200, "joined") +
                   "at 1300 click 400 300\n" + Shot(1800, "after") + Dump(1800, "after");
  Run(in, 1900);
  // The first part stays; the second continues to its right on the same line.
  const int firstInk = TextPixels("first", kTextX, kLineTop, kTextRight, kLineBottom);
  EXPECT_GT(firstInk, 0);
  int rightEdge = 0;
  for (int x = kTextRight - 1; x > kTextX && !rightEdge; --x)
    if (TextPixels("first", x, kLineTop, x + 1, kLineBottom)) rightEdge = x;
  EXPECT_EQ(TextPixels("joined", kTextX, kLineTop, rightEdge + 1, kLineBottom),
            TextPixels("first", kTextX, kLineTop, rightEdge + 1, kLineBottom));
  EXPECT_GT(TextPixels("joined", rightEdge + 1, kLineTop, kTextRight, kLineBottom), firstInk / 2);
  EXPECT_EQ(TextPixels("joined", kTextX, kLineBottom, kTextRight, 600), 0);
  // A save then keeps the chain's text before the message on screen; the
  // message after the chain clears it.
  EXPECT_EQ(Value(DumpFile("joined"), "$save_strings00"), "ABCDE");
  EXPECT_EQ(Value(DumpFile("after"), "$save_strings00"), "<none>");
  EXPECT_LT(TextPixels("after", kTextX, kLineTop, kTextRight, kLineBottom), firstInk);
}

TEST_F(PrintGame, AMissingVoiceShowsTheTextAndWaitsForAClick) {
  WriteGame(
      "Title(){\n"
      "  Print(ABC, ./ogg/v/aoi_404.ogg);\n"
      "  SetSysParam($sys_first, 1);\n"
      "  Wait(100000);\n"
      "}\n");
  Run(Shot(500, "shown") + Dump(900, "waiting") + "at 1000 click 400 300\n" + Dump(1100, "after"), 1200);
  EXPECT_GT(TextPixels("shown", kTextX, kLineTop, 400, kLineBottom), 0);
  EXPECT_EQ(Value(DumpFile("waiting"), "$sys_first"), "<none>");
  EXPECT_EQ(Value(DumpFile("after"), "$sys_first"), "1");
  // One line, naming the file and the statement that asked for it.
  EXPECT_EQ(LogLines("diag\tmissing file \"./ogg/v/aoi_404.ogg\" at ./scr/main.sce:2:3"), 1) << log_;
}

const char* const kThreeMessages =
    "Title(){\n"
    "  SetPageConst(2);\n"
    "  Print(ABCDEFGHIJ);\n"
    "  SetSysParam($sys_after1, 1);\n"
    "  Print(KLMNOPQRST);\n"
    "  SetSysParam($sys_after2, 1);\n"
    "  Print(UVWXYZ);\n"
    "  SetSysParam($sys_after3, 1);\n"
    "  while(1){ Wait(1000); }\n"
    "}\n";

TEST_F(PrintGame, SkipModePassesReadTextAndStopsAtUnreadText) {
  WriteGame(kThreeMessages);
  // First run: the first two messages are read, the third never shown.
  Run(Shot(600, "unread") + "at 700 click 400 300\n" + Dump(1300, "first"), 1400, "first");
  EXPECT_EQ(Value(DumpFile("first"), "$sys_after1"), "1");
  EXPECT_EQ(Value(DumpFile("first"), "$sys_after2"), "<none>");
  // Second run: skip mode (F3) at the first message passes both read ones at
  // once and stops at the third, which is revealed and waits as usual.
  Run(Shot(600, "read") + "at 700 key F3\n" + Dump(760, "skipping") + Shot(1200, "stopped") + Dump(1200, "stopped") +
          "at 1300 click 400 300\n" + Dump(1400, "after"),
      1500, "second");
  const std::string skipping = DumpFile("skipping"), stopped = DumpFile("stopped");
  EXPECT_EQ(Value(skipping, "$sys_after2"), "1");
  EXPECT_EQ(Value(stopped, "$sys_after3"), "<none>");
  EXPECT_EQ(Value(stopped, "$sys_skipmode"), "1");
  EXPECT_EQ(Value(stopped, "$sys_skip"), "0");
  EXPECT_EQ(Value(stopped, "$sys_curskip"), "0");
  EXPECT_GT(TextPixels("stopped", kTextX, kLineTop, kTextRight, kLineBottom), 0);
  EXPECT_EQ(Value(DumpFile("after"), "$sys_after3"), "1");
  // Read text has its own colour.
  const uint32_t unread = Brightest("unread"), read = Brightest("read");
  EXPECT_GT(unread & 0xFF, 0xE0u) << std::hex << unread;
  EXPECT_GT(read >> 16 & 0xFF, 0xE0u) << std::hex << read;
  EXPECT_LT(read & 0xFF, 0xA0u) << std::hex << read;
}

TEST_F(PrintGame, HidingTheWindowFreezesTheRevealAndShowingContinues) {
  WriteGame(
      "Title(){\n"
      "  SetPageConst(2);\n"
      "  Print(ABCDEFGHIJKLMNOPQRST);\n"
      "  SetSysParam($sys_after1, 1);\n"
      "  while(1){ Wait(1000); }\n"
      "}\n");
  // Twenty glyphs at 40 ms. Space hides the window at 200 ms; a click shows
  // it again at 700 ms (and only shows it).
  Run(Shot(190, "before") + "at 200 key SPACE\n" + Shot(400, "hidden") + "at 700 click 400 300\n" + Shot(705, "shown") +
          Shot(1600, "complete") + Dump(1600, "complete"),
      1700);
  EXPECT_EQ(Pixel("hidden", 400, 520), 0u);  // the black background where the window was
  EXPECT_EQ(Pixel("hidden", 760, 510), 0u);  // the buttons go with it
  const int before = TextPixels("before", kTextX, kLineTop, kTextRight, kLineBottom);
  const int shown = TextPixels("shown", kTextX, kLineTop, kTextRight, kLineBottom);
  const int complete = TextPixels("complete", kTextX, kLineTop, kTextRight, kLineBottom);
  EXPECT_GT(before, 0);
  EXPECT_LE(before, shown);
  EXPECT_LT(shown, complete * 2 / 5);  // half a second of hiding revealed nothing
  EXPECT_EQ(Value(DumpFile("complete"), "$sys_after1"), "<none>");
  EXPECT_EQ(Value(DumpFile("complete"), "$save_text"), "1");
}

TEST_F(PrintGame, RightClickEndsAutoModeAndTheWheelGoesOn) {
  WriteGame(
      "Title(){\n"
      "  SetPageConst(2);\n"
      "  Print(ABCDE);\n"
      "  SetSysParam($sys_after1, 1);\n"
      "  Print(FGHIJ);\n"
      "  SetSysParam($sys_after2, 1);\n"
      "  while(1){ Wait(1000); }\n"
      "}\n");
  // The window's auto button switches auto mode on; the right click ends it
  // before the first message's 500 ms; the wheel towards the player is a click.
  Run("at 50 move 760 540\nat 100 click 760 540\nat 120 move 400 300\n" + Dump(150, "auto") + Shot(150, "auto") +
          "at 300 rclick\n" + Shot(350, "manual") + Dump(2000, "manual") + "at 2100 wheel -1\n" + Dump(2200, "wheel") +
          "at 2800 key RETURN\n" + Dump(2900, "enter"),
      3000);
  EXPECT_EQ(Value(DumpFile("auto"), "$sys_auto"), "1");
  EXPECT_NE(Pixel("auto", 760, 540), Pixel("manual", 760, 540));  // pressed, then back to normal
  EXPECT_EQ(Value(DumpFile("manual"), "$sys_auto"), "0");
  EXPECT_EQ(Value(DumpFile("manual"), "$sys_after1"), "<none>");
  EXPECT_EQ(Value(DumpFile("wheel"), "$sys_after1"), "1");
  EXPECT_EQ(Value(DumpFile("wheel"), "$sys_after2"), "<none>");
  EXPECT_EQ(Value(DumpFile("enter"), "$sys_after2"), "1");  // Enter too
}

TEST_F(PrintGame, SizesAndARubyMoveTheirLines) {
  // The same two lines plain, with a ruby on the first, and at 200 percent.
  WriteGame(
      "Title(){\n"
      "  Print(HHHH/nHHHH);\n"
      "  Print(/rHH:hh/rHH/nHHHH);\n"
      "  Print(/%200HHHH/nHHHH);\n"
      "  Print(/%100HHHH);\n"
      "  while(1){ Wait(1000); }\n"
      "}\n");
  std::string in;
  for (int k = 0; k < 4; ++k)
    in += Shot(500 + 600 * k, "s" + std::to_string(k)) + "at " + std::to_string(600 + 600 * k) + " click 400 300\n";
  Run(in, 2800);
  auto rows = [&](int k, int top, int bottom) { return TextRows("s" + std::to_string(k), kTextX, top, 300, bottom); };
  const auto plain1 = rows(0, kFrameTop, 496), plain2 = rows(0, 496, 600);
  ASSERT_GT(plain1.first, 0);
  ASSERT_GT(plain2.first, plain1.last);
  // The ruby: its reading above, the base 6 lower, the next line 6 lower too.
  const auto ruby2 = rows(1, 496 + 6, 600);
  EXPECT_EQ(rows(1, kFrameTop, 470).first > 0, true);
  EXPECT_EQ(TextRows("s1", 70, kFrameTop, 300, 496 + 6).first, plain1.first + 6);  // the "HH" after the ruby
  EXPECT_EQ(ruby2.first, plain2.first + 6);
  // 200 percent of 24 is 47: the capitals nearly twice as tall, and the next
  // line (in the same size: a line break keeps it) 47 + 4 below the first.
  const auto big1 = rows(2, kFrameTop, 515);
  EXPECT_GE(big1.last - big1.first + 1, 2 * (plain1.last - plain1.first + 1) - 2);
  EXPECT_EQ(rows(2, 515, 600).first, big1.first + 51);
  // 100 percent is 23 pixels, a little smaller than the 24 of the base size.
  const auto small = rows(3, kFrameTop, 496);
  EXPECT_LE(small.last - small.first, plain1.last - plain1.first);
}

TEST_F(PrintGame, AFlashThroughWhiteClearsTheMessage) {
  WriteGame(
      "Title(){\n"
      "  Print(ABCDE);\n"
      "  Flash(100, 0xFFFFFF);\n"
      "  while(1){ Wait(1000); }\n"
      "}\n");
  Run(Shot(400, "text") + "at 500 click 400 300\n" + Shot(900, "cleared"), 1000);
  EXPECT_GT(TextPixels("text", kTextX, kLineTop, kTextRight, kLineBottom), 0);
  EXPECT_EQ(TextPixels("cleared", kTextX, kLineTop, kTextRight, kLineBottom), 0);
}

TEST_F(PrintGame, MalformedTextIsShownBoundedAndNotedOnce) {
  // An unknown escape is printed; digits cut off by the end, an unterminated
  // ruby and a joined chain past 259 bytes each give one diag line (the ruby
  // also its box); every text is still shown and waits for its click.
  const std::string longText = std::string(200, 'x') + "/w001";
  WriteGame(
      "Title(){\n"
      "  Print(A/qB/%12);\n"
      "  Print(C/rD:d);\n"
      "  Print(" +
      longText + "/j);\n  Print(" + longText +
      ");\n"
      "  SetSysParam($sys_done, 1);\n"
      "  while(1){ Wait(1000); }\n"
      "}\n");
  std::string in;
  for (int k = 0; k < 4; ++k) {
    in += Shot(3000 * k + 2900, "m" + std::to_string(k));
    in += "at " + std::to_string(3000 * k + 2950) + " click 400 300\n";
  }
  Run(in + Dump(12100, "end"), 12200);
  for (int k = 0; k < 4; ++k)
    EXPECT_GT(TextPixels("m" + std::to_string(k), kTextX, kLineTop, kTextRight, kLineBottom), 0) << k;
  EXPECT_EQ(Value(DumpFile("end"), "$sys_done"), "1");
  EXPECT_EQ(LogLines("diag\tthe escape /% lacks its digits"), 1) << log_;
  EXPECT_EQ(LogLines("diag\ta ruby without its closing /r"), 1) << log_;
  EXPECT_EQ(LogLines("box\t\tルビのパラメータエラー"), 1) << log_;
  EXPECT_EQ(LogLines("diag\ta joined message longer than 259 bytes"), 1) << log_;
  EXPECT_EQ(LogLines("diag"), 3) << log_;
}

// --text-out: one JSON line per message shown, with the time, the place,
// the speaker, the text as the backlog keeps it, the voice and whether it was
// read before; a second run sees the message as read.
TEST_F(PrintGame, TheTextStreamHasALinePerMessage) {
  WriteGame(
      "Title(){\n"
      "  Name(あおい);\n"
      "  Print(「お/cFF0000はよう」/n言った \"明日\" a\\b /bです, ./ogg/v/aoi_001.ogg);\n"
      "  Print(二つ目/n);\n"
      "  while(1){ Wait(1000); }\n"
      "}\n");
  const std::string stream = dir_ / "text.jsonl";
  for (const char* tag : {"first", "second"}) {
    // The first click ends the reveal, the second the message.
    Run("at 700 click 400 300\nat 900 click 400 300\n", 1300, tag, false, {"--text-out", stream});
    const std::vector<std::string> lines = JsonLinesOfKind(ReadText(stream), "message");
    ASSERT_EQ(lines.size(), 2u) << ReadText(stream);
    const bool again = std::string(tag) == "second";
    struct Expected {
      std::string field, value;
    };
    const std::vector<Expected> first = {
        {"script", "./scr/main.sce"},
        {"line", "3"},
        {"speaker", "あおい"},
        {"text", "「おはよう」\n言った \"明日\" a\\b です"},
        {"voice", "./ogg/v/aoi_001.ogg"},
        {"read", again ? "true" : "false"},
    };
    for (const Expected& e : first) EXPECT_EQ(JsonField(lines[0], e.field), e.value) << tag << " " << lines[0];
    EXPECT_LT(std::stoi(JsonField(lines[0], "ms")), 100) << lines[0];
    EXPECT_EQ(JsonField(lines[1], "speaker"), "null") << lines[1];
    EXPECT_EQ(JsonField(lines[1], "voice"), "null") << lines[1];
    EXPECT_EQ(JsonField(lines[1], "text"), "二つ目") << lines[1];
    EXPECT_EQ(JsonField(lines[1], "line"), "4") << lines[1];
    const int shownAt = std::stoi(JsonField(lines[1], "ms"));
    EXPECT_GE(shownAt, 700) << lines[1];
    EXPECT_LT(shownAt, 1000) << lines[1];
  }
}

// A FIFO works as a file does: the reader started first gets every line.
TEST_F(PrintGame, TheTextStreamCanBeAFifo) {
  WriteGame("Title(){\n  Print(ひとつ);\n  Print(ふたつ);\n  while(1){ Wait(1000); }\n}\n");
  const std::string fifo = dir_ / "text.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] { got = ReadText(fifo); });  // ends when the game closes its end
  Run("at 500 click 400 300\n", 1000, "fifo", false, {"--text-out", fifo});
  reader.join();
  const std::vector<std::string> lines = JsonLinesOfKind(got, "message");
  ASSERT_EQ(lines.size(), 2u) << got;
  EXPECT_EQ(JsonField(lines[0], "text"), "ひとつ");
  EXPECT_EQ(JsonField(lines[1], "text"), "ふたつ");
}

}  // namespace
}  // namespace sce::test
