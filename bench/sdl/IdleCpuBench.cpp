// CPU use of the real window while the game waits for the player (a blocking
// Wait: the main loop has nothing to run), against a game that runs a
// statement on every iteration, which is what the loop costs when it never
// rests; and a message waiting for a click in the message window. The figure
// is the share of one core over the measured seconds.
#include <benchmark/benchmark.h>

#include <fstream>

#include "message/MessageGameFiles.h"
#include "support/XDesktop.h"

namespace sce::xtest {
namespace {

// User plus system time of a process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string f;
  // After the name: state (3) ... utime (14), stime (15).
  for (int i = 3; i < 14 && fields >> f; ++i) {
  }
  long long utime = 0, stime = 0;
  fields >> utime >> stime;
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

std::string SceBinary() {
  const char* dir = std::getenv("SCE_BINARY_DIR");
  return std::string(dir ? dir : SCE_BUILD_DIR) + "/sce";
}

// titleBody: the script of a plain game; with a message window, the whole
// main script of the message window's fixture game.
void MeasureGame(benchmark::State& state, const std::string& titleBody, bool messageWindow = false) {
  if (FindProgram("Xvfb").empty() || FindProgram("openbox").empty()) {
    state.SkipWithError("Xvfb or openbox is not installed");
    return;
  }
  Processes procs;
  std::string failure = StartDesktop(procs);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  test::TempDir dir("sdl_idle");
  if (!(messageWindow ? test::WriteMessageGame(dir / "game", titleBody) : WriteFixtureGame(dir, titleBody))) {
    state.SkipWithError("cannot write the fixture game");
    return;
  }
  pid_t sce = Spawn({SceBinary(), "--game", dir / "game"});
  procs.Add(sce);
  std::string window = WaitForGameWindow();
  if (window.empty()) {
    state.SkipWithError("the game's window did not appear");
    return;
  }
  // In the foreground the engine takes no naps of its own: the worst case.
  Succeeds({"xdotool", "windowactivate", "--sync", window});
  std::this_thread::sleep_for(1s);
  const auto span = std::chrono::seconds(state.range(0));
  for (auto _ : state) {
    double cpu0 = CpuSeconds(sce);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(span);
    double cpu1 = CpuSeconds(sce);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_one_core"] = 100.0 * (cpu1 - cpu0) / wall;
  }
}

void BM_WaitingGame(benchmark::State& state) { MeasureGame(state, "\tWait(600000, 1);\n"); }
void BM_BusyGameReference(benchmark::State& state) { MeasureGame(state, "\twhile (1)\n\t{\n\t}\n"); }
// A message revealed in its first second, then waiting for a click with the
// click-wait mark animating.
void BM_MessageClickWait(benchmark::State& state) {
  MeasureGame(state, "Title(){\n  Print(ABCDEFGHIJKLMNOPQRST);\n  Print(END);\n}\n", true);
}

BENCHMARK(BM_WaitingGame)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MessageClickWait)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BusyGameReference)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sce::xtest

BENCHMARK_MAIN();
