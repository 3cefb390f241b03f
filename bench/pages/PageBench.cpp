// The configuration page against its floor: building it (every layer and
// widget) beside decoding its pictures alone; and leaving it for the game
// beside one full composition of the game's screen. Both halves of each pair
// run in the same iteration, one after the other, so the ratio counters
// compare like with like.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/combine/DrawMode.h"
#include "graphics/image/ImageFile.h"
#include "pages/PagePictures.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"

namespace sce {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The pictures the configuration page loads (opened from the game, picture set off).
std::vector<std::string> ConfigPictures() {
  std::vector<std::string> out{"./gfb/system/con_base.gfb"};
  for (const test::PagePicture& p : test::MenuPagePictures()) {
    const std::string& path = p.path;
    if (path.rfind("./gfb/system/con_", 0) == 0 && path != out[0] && path.find("con_20") == std::string::npos &&
        path.find("con_21") == std::string::npos)
      out.push_back(path);
  }
  return out;
}

struct Game {
  fs::path previous = fs::current_path();
  fs::path dir = fs::temp_directory_path() / ("sce_bench_pages_" + std::to_string(::getpid()));
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<CEngine> engine;

  Game() {
    fs::remove_all(dir);
    fs::create_directories(dir / "gfb" / "ch");  // the characters' folder
    fs::current_path(dir);
    platform = std::make_unique<HeadlessPlatform>(HeadlessOptions{});
    test::WriteMenuPagePictures(platform->Files(), ".", true);
    CGfb scene;
    scene.Create(400, 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 400; ++x) scene.SetPixel(x, y, (uint32_t(x * 255 / 399) << 24) | uint32_t(x * y));
    scene.Save(platform->Files(), "./gfb/ch/a.gfb");
    platform->CreateMainWindow("bench");
    EngineOptions eo;
    eo.headless = true;
    engine = std::make_unique<CEngine>(*platform, eo);
    engine->Create();
    engine->ResetGame();
    engine->SetSysVar("$sys_dispeff", "0");
    // The game's screen: the background, two characters with alpha.
    engine->LoadLayer(1, "./gfb/system/con_base.gfb", 0, 0, 0, 0, nullptr, DRAW_NORMAL);
    engine->LoadLayer(10, "./gfb/ch/a.gfb", 0, 0, 0, 0, nullptr, DRAW_MASK);
    engine->LoadLayer(11, "./gfb/ch/a.gfb", 400, 0, 0, 0, nullptr, DRAW_MASK);
    engine->RunLine("SetPageConst(2)");
    engine->SetWaitStatus(1);
    Frame();
  }
  ~Game() {
    engine.reset();
    platform.reset();
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  // One frame of the main loop: widgets and tasks, then the screen.
  void Frame() {
    platform->Sleep(1);  // ahead of the frame pacing: every frame is drawn
    engine->UpdateTasks();
    engine->gfx.screen->Frame();
  }
};

void BM_BuildConfigPage(benchmark::State& state) {
  Game g;
  const std::vector<std::string> pictures = ConfigPictures();
  double build = 0, decode = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    g.engine->SetPage(page::kConfig, true);
    auto t1 = Clock::now();
    for (const std::string& p : pictures) benchmark::DoNotOptimize(LoadImageFile(g.platform->Files(), p));
    auto t2 = Clock::now();
    build += Seconds(t0, t1);
    decode += Seconds(t1, t2);
    g.engine->ReturnPage();
  }
  state.counters["pictures"] = double(pictures.size());
  state.counters["build/decode"] = build / decode;
}

void BM_LeaveConfigPage(benchmark::State& state) {
  Game g;
  if (!g.engine->gfx.screen->FindLayer(10) || !g.engine->gfx.screen->FindLayer(11))
    state.SkipWithError("the game's characters did not load");
  double leave = 0, leaveAndFrame = 0, compose = 0;
  for (auto _ : state) {
    g.engine->SetPage(page::kConfig, true);
    g.Frame();
    auto t0 = Clock::now();
    g.engine->ReturnPage();
    auto t1 = Clock::now();
    g.Frame();  // the game's screen drawn again from the bottom
    auto t2 = Clock::now();
    g.engine->gfx.screen->AddDirty(Rect{0, 0, 800, 600});
    g.Frame();
    auto t3 = Clock::now();
    if (g.engine->gfx.screen->GetStats().skipped != 0) state.SkipWithError("a frame was skipped");
    leave += Seconds(t0, t1);
    leaveAndFrame += Seconds(t0, t2);
    compose += Seconds(t2, t3);
  }
  state.counters["leave/compose"] = leave / compose;
  state.counters["leave+frame/compose"] = leaveAndFrame / compose;
}

BENCHMARK(BM_BuildConfigPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveConfigPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sce

BENCHMARK_MAIN();
