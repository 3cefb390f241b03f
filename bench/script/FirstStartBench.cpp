// The first start of a huge game (globals, functions and labels by the ten
// thousand) beside the first start of one twice as big, built in turn in each
// iteration. A build that grows in proportion to the game reports a
// double/single ratio near 2; a quadratic one near 4.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// n globals and n functions with a label each.
fs::path MakeGame(int n) {
  fs::path dir = fs::temp_directory_path() / ("sce_bench_first_" + std::to_string(::getpid()) + "_" + std::to_string(n));
  fs::remove_all(dir);
  Write(dir / "system.sce", "SetSysParam($sys_scriptfolder, ./scr);\r\n");
  std::string text;
  for (int i = 0; i < n; ++i) text += "$g" + std::to_string(i) + " = " + std::to_string(i) + ";\r\n";
  text += "Title(){\r\n}\r\n";
  for (int i = 0; i < n; ++i)
    text += "F" + std::to_string(i) + "(){\r\n  label:L" + std::to_string(i) + ";\r\n  $x = 1;\r\n}\r\n";
  Write(dir / "scr/main.sce", text);
  return dir;
}

// Seconds for the program index and the initial globals, from nothing.
double FirstStart(const fs::path& dir) {
  fs::path previous = fs::current_path();
  fs::current_path(dir);
  fs::remove_all("dat");
  fs::remove_all("dat_c");
  double seconds;
  {
    sce::HeadlessPlatform platform(sce::HeadlessOptions{});
    sce::CEngine engine(platform, sce::EngineOptions{});
    auto t0 = Clock::now();
    engine.RunFirstStart();
    engine.LoadInitialGlobals("./dat/game.dat");
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(engine.script.scopes[0].Count());
  }
  fs::current_path(previous);
  return seconds;
}

void BM_FirstStartDoubleVersusSingle(benchmark::State& state) {
  const int n = int(state.range(0));
  fs::path single = MakeGame(n), twice = MakeGame(2 * n);
  double a = 0, b = 0;
  for (auto _ : state) {
    a += FirstStart(single);
    b += FirstStart(twice);
  }
  state.counters["single_s"] = a / double(state.iterations());
  state.counters["double_s"] = b / double(state.iterations());
  state.counters["double/single"] = b / a;
  fs::remove_all(single);
  fs::remove_all(twice);
}

BENCHMARK(BM_FirstStartDoubleVersusSingle)->Arg(50000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
