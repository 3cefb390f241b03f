// The sample game played for hours of virtual time by the headless binary, in
// auto and skip modes, back to the title again and again: a new game from the
// title, skip (F3) and auto (F5) on, the text clicked on for a while, then the
// system menu (Escape; the first time it opens on the configuration, whose
// system-menu button leads there) and its return to the title, confirmed.
// With --stats the runtime writes a line at each title: resident memory and
// the task, widget and layer counts. They must come back to the same values at
// every title reached from a game, the resident memory must stay flat from
// the end of the first hour on, and the log must hold nothing but the
// confirmations of the return to the title.
//
// Under AddressSanitizer the run is one virtual hour instead of six (it is
// several times slower there), and the memory is not held to the bound: the
// sanitizer keeps freed blocks resident in its quarantine on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/SampleGame.h"
#include "support/TestSupport.h"

namespace sce::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kHours = 1;
constexpr bool kMemoryChecked = false;
#else
constexpr int kHours = 6;
constexpr bool kMemoryChecked = true;
#endif
constexpr int kHourMs = 3600 * 1000;
constexpr int kCycleMs = 90000;  // one new game and its return to the title
// Resident memory at the titles from the end of the first hour to the end may
// differ by at most this much (it is constant to the KiB in practice).
constexpr long kFlatKib = 4096;
// A tenth of a virtual second per main-loop iteration: hours in a few minutes.
constexpr int kStepMs = 100;
constexpr int kRealSecondsLimit = 1500;

std::string InputScript() {
  std::string in;
  auto at = [&in](int ms, const std::string& event) { in += "at " + std::to_string(ms) + " " + event + "\n"; };
  // The pointer rests on a button for a few frames before it is clicked.
  auto press = [&](int ms, int x, int y) {
    const std::string xy = " " + std::to_string(x) + " " + std::to_string(y);
    at(ms - 300, "move" + xy);
    at(ms, "click" + xy);
  };
  for (int t = 0; t + kCycleMs <= kHours * kHourMs; t += kCycleMs) {
    press(t + 1700, 135, 452);  // the title page: はじめから
    at(t + 2500, "key F3");     // skip
    at(t + 2700, "key F5");     // auto
    for (int c = t + 3000; c < t + 80000; c += 700) at(c, "click 700 420");
    at(t + 82000, "key ESCAPE");  // the system menu (or, the first time, the configuration)
    press(t + 83000, 564, 514);   // the configuration's system-menu button (nothing on the menu itself)
    press(t + 84500, 570, 575);   // back to the title; the question is answered yes
  }
  return in;
}

struct TitleStats {
  long ms = 0, rssKib = 0, tasks = 0, widgets = 0, layers = 0;
};

std::vector<TitleStats> ReadStats(const std::string& text) {
  std::vector<TitleStats> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::map<std::string, long> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      size_t eq = word.find('=');
      if (eq != std::string::npos) fields[word.substr(0, eq)] = std::stol(word.substr(eq + 1));
    }
    out.push_back({fields["ms"], fields["rss_kib"], fields["tasks"], fields["widgets"], fields["layers"]});
  }
  return out;
}

TEST(Soak, HoursOfAutoAndSkipReturnToTheTitleWithoutGrowing) {
  TempDir dir("soak");
  ASSERT_EQ(SampleGameInto(dir / "game").exitCode, 0) << "demo-build failed";
  WriteText(dir / "input.txt", InputScript());
  auto r = RunProgramWithin({SceBinary(), "--headless", "--game", dir / "game", "--input", dir / "input.txt", "--until",
                             std::to_string(kHours * kHourMs), "--step-ms", std::to_string(kStepMs), "--log",
                             dir / "log.txt", "--stats", dir / "stats.txt"},
                            kRealSecondsLimit);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;

  const std::vector<TitleStats> titles = ReadStats(ReadText(dir / "stats.txt"));
  // The first title, then one per cycle (the last cycle may end at --until).
  const size_t cycles = size_t(kHours * kHourMs / kCycleMs);
  ASSERT_GE(titles.size(), cycles) << ReadText(dir / "stats.txt");
  // Every title reached from a game has what the first of them had; the very
  // first title, straight after the start, has no earlier game to come from.
  const TitleStats& base = titles[1];
  for (size_t i = 1; i < titles.size(); ++i) {
    EXPECT_EQ(titles[i].tasks, base.tasks) << "title " << i << " at " << titles[i].ms << " ms";
    EXPECT_EQ(titles[i].widgets, base.widgets) << "title " << i;
    EXPECT_EQ(titles[i].layers, base.layers) << "title " << i;
  }
  EXPECT_GT(base.widgets, 0);
  EXPECT_GT(base.layers, 0);
  if (kMemoryChecked) {
    long low = -1, high = -1;
    for (const TitleStats& t : titles) {
      if (t.ms < kHourMs) continue;
      low = low < 0 ? t.rssKib : std::min(low, t.rssKib);
      high = std::max(high, t.rssKib);
    }
    ASSERT_GT(low, 0);
    EXPECT_LE(high - low, kFlatKib) << "resident memory from the second hour on: " << low << " to " << high << " KiB";
  }

  // Nothing but the confirmations: no error box, no diagnostic.
  const std::string log = ReadText(dir / "log.txt");
  size_t questions = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("box\tタイトルへ戻る\t", 0) == 0 && line.size() > 4 && line.substr(line.size() - 4) == "\tyes") {
      ++questions;
      continue;
    }
    EXPECT_NE(line.rfind("box\t", 0), 0u) << line;
    EXPECT_NE(line.rfind("diag\t", 0), 0u) << line;
  }
  EXPECT_GE(questions, titles.size() - 1);
}

}  // namespace
}  // namespace sce::test
