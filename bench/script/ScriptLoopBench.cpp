// Statements per second through the real main loop in headless mode: a
// `while` loop with compound assignments, an `if` and a `call` into another
// file, alone and with 50 script globals and 20 system variables present
// (substitution walks every visible list for every statement).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A game directory whose Title loops forever.
fs::path MakeGame(int globals, int systemVars) {
  fs::path dir =
      fs::temp_directory_path() / ("sce_bench_script_" + std::to_string(::getpid()) + "_" + std::to_string(globals));
  fs::remove_all(dir);
  std::string system = "SetSysParam($sys_scriptfolder, ./scr);\r\n";
  for (int i = 0; i < systemVars; ++i)
    system += "SetSysParam($sys_v" + std::to_string(i) + ", " + std::to_string(i) + ");\r\n";
  Write(dir / "system.sce", system);
  std::string main;
  for (int i = 0; i < globals; ++i) main += "$g" + std::to_string(i) + " = " + std::to_string(i) + ";\r\n";
  main +=
      "Title(){\r\n"
      "  $i = 0;\r\n"
      "  while(1){\r\n"
      "    $i += 1;\r\n"
      "    $j = $i * 2 + 1;\r\n"
      "    if($j > 5){ $k = $j - 5; }\r\n"
      "    call(Sub);\r\n"
      "  }\r\n"
      "}\r\n";
  Write(dir / "scr/main.sce", main);
  Write(dir / "scr/sub.sce", "Sub(){\r\n  $m = 1;\r\n}\r\n");
  return dir;
}

void RunLoop(benchmark::State& state, int globals, int systemVars) {
  fs::path previous = fs::current_path();
  fs::path dir = MakeGame(globals, systemVars);
  fs::current_path(dir);
  {
    sce::HeadlessPlatform platform(sce::HeadlessOptions{});
    sce::CEngine engine(platform, sce::EngineOptions{});
    engine.Create();
    engine.RunFirstStart();
    engine.LoadInitialGlobals("./dat/game.dat");
    engine.StartGame();
    for (auto _ : state) {
      if (!engine.FrameStep()) state.SkipWithError("the game ended");
    }
    state.SetItemsProcessed(state.iterations());
    // Each pass of the loop is 11 statements (with the call, Sub's body and its return).
    state.counters["loops"] = double(engine.script.scopes[1].GetInt("$i"));
    state.counters["statements/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  }
  fs::current_path(previous);
  fs::remove_all(dir);
}

// The interpreter alone: read, parse and execute, no frame work between statements.
void RunInterpreter(benchmark::State& state, int globals, int systemVars) {
  fs::path previous = fs::current_path();
  fs::path dir = MakeGame(globals, systemVars);
  fs::current_path(dir);
  {
    sce::HeadlessPlatform platform(sce::HeadlessOptions{});
    sce::CEngine engine(platform, sce::EngineOptions{});
    engine.RunFirstStart();
    engine.LoadInitialGlobals("./dat/game.dat");
    engine.ResetNesting();
    engine.CallFunction("Title");
    for (auto _ : state) {
      if (!engine.ReadStatement()) state.SkipWithError("the script ended");
      engine.RunCurrentStatement();
    }
    state.counters["statements/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  }
  fs::current_path(previous);
  fs::remove_all(dir);
}

void BM_ScriptLoop(benchmark::State& state) { RunLoop(state, 0, 0); }
void BM_InterpreterOnly(benchmark::State& state) { RunInterpreter(state, 0, 0); }
void BM_InterpreterOnlyWithVariables(benchmark::State& state) { RunInterpreter(state, 50, 20); }
void BM_ScriptLoopWithVariables(benchmark::State& state) { RunLoop(state, 50, 20); }

BENCHMARK(BM_ScriptLoop);
BENCHMARK(BM_ScriptLoopWithVariables);
BENCHMARK(BM_InterpreterOnly);
BENCHMARK(BM_InterpreterOnlyWithVariables);

}  // namespace

BENCHMARK_MAIN();
