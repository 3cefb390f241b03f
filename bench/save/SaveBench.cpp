// Saving and the save page against their floors, each pair measured in the
// same iteration: writing a save (thumbnail, layout, flush, rename) beside
// writing the same bytes with plain write + fsync + rename; and opening the
// save page with ten filled slots beside reading and decoding those ten
// thumbnails alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "graphics/image/Gfb.h"
#include "graphics/image/ImageFile.h"
#include "pages/PagePictures.h"
#include "platform/headless/HeadlessPlatform.h"
#include "save/SaveFormat.h"
#include "save/SavePaths.h"
#include "shell/Engine.h"

namespace sce {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Game {
  fs::path previous = fs::current_path();
  fs::path dir = fs::temp_directory_path() / ("sce_bench_save_" + std::to_string(::getpid()));
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<CEngine> engine;

  Game() {
    fs::remove_all(dir);
    fs::create_directories(dir / "scr");
    fs::current_path(dir);
    platform = std::make_unique<HeadlessPlatform>(HeadlessOptions{});
    test::WriteMenuPagePictures(platform->Files(), ".", true);
    for (const char* name : {"./gfb/system/sav_0501.gfb", "./gfb/system/sav_0502.gfb"}) {
      CGfb img;
      img.Create(206, 60);
      img.Save(platform->Files(), name);
    }
    std::FILE* f = std::fopen("scr/a.sce", "wb");
    std::fputs("Title(){\r\n  ClickWait();\r\n}\r\n", f);
    std::fclose(f);
    platform->CreateMainWindow("bench");
    EngineOptions eo;
    eo.headless = true;
    engine = std::make_unique<CEngine>(*platform, eo);
    engine->Create();
    engine->ResetGame();
    engine->SetSysVar("$sys_dispeff", "0");
    engine->script.scriptName = "./scr/a.sce";
    // A game's worth of variables: flags, counters and the scene's records.
    for (int i = 0; i < 300; ++i) engine->SetScopeVar(0, "$flag" + std::to_string(i), std::to_string(i * 7));
    engine->SetScopeVar(0, "$save_gametime", "day 3");
    engine->LoadLayer(0, "./gfb/system/con_base.gfb", 0, 0, 0, 0, nullptr, DRAW_NORMAL);
    engine->RunLine("SetPageConst(2)");
    engine->SetWaitStatus(1);
    engine->gfx.screen->Frame();
    engine->CaptureThumbnail();
  }
  ~Game() {
    engine.reset();
    platform.reset();
    fs::current_path(previous);
    fs::remove_all(dir);
  }
};

bool PlainWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".plain";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ::rename(temp.c_str(), path.c_str()) == 0 && ok;
}

void BM_WriteSave(benchmark::State& state) {
  Game g;
  const CBmp* thumb = g.engine->gfx.thumbnail.get();
  double save = 0, plain = 0;
  int n = 0;
  for (auto _ : state) {
    // A variable changes every time, as in play: each write has new bytes.
    g.engine->SetScopeVar(0, "$counter", std::to_string(100000 + n++));
    auto t0 = Clock::now();
    if (!g.engine->WriteSaveFile(SlotPath(1), thumb)) state.SkipWithError("save failed");
    auto t1 = Clock::now();
    std::vector<uint8_t> bytes = BuildSaveFile(*thumb, g.engine->script.scopes, g.engine->save.snapshot);
    auto t2 = Clock::now();
    if (!PlainWrite("./dat_c/plain.dat", bytes)) state.SkipWithError("plain write failed");
    auto t3 = Clock::now();
    save += Seconds(t0, t1);
    plain += Seconds(t2, t3);
  }
  state.counters["bytes"] = double(fs::file_size(SlotPath(1)));
  state.counters["save/plain"] = save / plain;
}

// The pictures the save page decodes as it is built, as often as it does.
std::vector<std::string> SavePagePictures() {
  const std::string sys = "./gfb/system/";
  std::vector<std::string> out{sys + "sav_base.gfb", sys + "sav_page00.gfb", sys + "sav_time01.gfb",
                               sys + "sav_time01.gfb", sys + "sav_time02.gfb"};
  auto button = [&](const std::string& stem) {
    for (int s = 1; s <= 3; ++s) out.push_back(sys + stem + "0" + std::to_string(s) + ".gfb");
  };
  button("sav_01");
  button("sav_02");
  for (int k = 0; k < 10; ++k) {
    button("sav_05");
    out.push_back(sys + "sav_0501.gfb");  // the label's two pictures
    out.push_back(sys + "sav_0502.gfb");
    button("sav_" + std::to_string(14 + k));
  }
  for (int k = 74; k <= 76; ++k) button("con_" + std::to_string(k));
  return out;
}

void BM_OpenSavePage(benchmark::State& state) {
  Game g;
  const std::vector<std::string> pictures = SavePagePictures();
  for (int slot = 0; slot < 10; ++slot) g.engine->WriteSaveFile(SlotPath(slot), g.engine->gfx.thumbnail.get());
  // The measured interval is SetPage alone: every layer and widget of the
  // page, the ten thumbnails read from their slots and scaled, and the slot
  // labels' text. The page's own pictures come from the decoded-picture
  // cache after the first opening (each checked against its file with one
  // stat, then copied); the first opening of the run decodes them and is
  // reported apart as first_open/decode.
  double open = 0, decode = 0, pictureDecode = 0;
  double firstOpen = -1, firstDecode = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    g.engine->SetPage(page::kSave, true);
    auto t1 = Clock::now();
    for (int slot = 0; slot < 10; ++slot) benchmark::DoNotOptimize(g.engine->ReadThumbnail(SlotPath(slot)));
    auto t2 = Clock::now();
    for (const std::string& p : pictures) benchmark::DoNotOptimize(LoadImageFile(g.platform->Files(), p));
    auto t3 = Clock::now();
    if (firstOpen < 0) {
      firstOpen = Seconds(t0, t1);
      firstDecode = Seconds(t1, t2);
    }
    open += Seconds(t0, t1);
    decode += Seconds(t1, t2);
    pictureDecode += Seconds(t2, t3);
    g.engine->ReturnPage();
    g.engine->CaptureThumbnail();
  }
  state.counters["open/decode"] = open / decode;
  if (firstDecode > 0) state.counters["first_open/decode"] = firstOpen / firstDecode;
  // The page's own pictures are most of its cost: against them and the thumbnails together.
  state.counters["open/(pictures+thumbnails)"] = open / (pictureDecode + decode);
}

BENCHMARK(BM_WriteSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSavePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sce

BENCHMARK_MAIN();
