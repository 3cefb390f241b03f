// The message window's costs.
//
// BM_RevealFrame: one compositor frame during the reveal of a three-line,
// 24-pixel Japanese message (update, composition of what changed, present to
// the headless window), against its floor measured interleaved in the same
// loop: the glyph rectangles that frame reveals blitted from the prepared text
// (CBlit::Over) plus one copy of the whole message area. "ratio" is frame time
// over floor time.
//
// BM_SkipReadMessages: 1,000 messages already read, passed in skip mode by
// the whole engine in headless mode; messages per second of real time, and
// the resident memory after the first 100 and after all of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "graphics/combine/DrawMode.h"
#include "graphics/screen/Screen.h"
#include "graphics/surface/Blit.h"
#include "graphics/text/LayerCombineText.h"
#include "graphics/timer/TaskList.h"
#include "message/MessageGameFiles.h"
#include "message/PrintLayout.h"
#include "platform/headless/HeadlessPlatform.h"
#include "script/ReadTable.h"
#include "shell/Engine.h"

namespace sce {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kMessage =
    "「今日は/r海:うみ/rへ行こう。」と彼女は言った。/n波の音が遠くから聞こえてくる。/"
    "n空は高く、雲がゆっくりと流れていた。";

std::unique_ptr<CLayer> Filled(int w, int h, uint32_t argb, int x, int y) {
  auto l = std::make_unique<CLayer>();
  l->CreateBlank(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) l->Image()->SetPixel(i, j, argb);
  l->MoveTo(x, y);
  return l;
}

void BM_RevealFrame(benchmark::State& state) {
  HeadlessPlatform p{HeadlessOptions{}};
  CScreen screen{p};
  CTaskList tasks;
  CLayer* bg = screen.AddLayer(0, Filled(800, 600, 0xFF204060, 0, 0));
  screen.SetCombine(&screen.Composition(), bg, nullptr, 0, DRAW_NORMAL, false);
  auto frame = Filled(800, 150, 0xC0102040, 0, 450);
  CLayer* window = screen.AddLayer(1000, frame->Clone());
  PrintParams params;
  params.x = 40, params.y = 470, params.fontSize = 24, params.lineSpacing = 4, params.colour = 0xFFFFFF;
  params.face = Utf8ToSjis("ＭＳ ゴシック");
  auto textOnly = window->Clone();
  FillSurface(*textOnly->Image(), 0);
  PrintLayout lay = LayOutText(p.Fonts(), Utf8ToSjis(kMessage), params, 40, 470, textOnly.get(), 0, 450);
  const std::vector<Rect> glyphs = lay.rects;
  const int perGlyph = 40;
  auto* reveal = static_cast<CLayerCombineText*>(
      screen.SetCombine(&screen.Composition(), window, nullptr, int(glyphs.size()) * perGlyph, DRAW_TEXT, false));
  // The floor's own copies: the prepared text and a message area to write to.
  auto floorSource = textOnly->Clone();
  auto floorTarget = window->Clone();
  reveal->SetParam(std::move(textOnly), glyphs);
  auto timer = reveal->Timer(0);
  timer->SetId(0);
  tasks.Add(timer);
  timer->StartNow();
  screen.Frame();
  CBlit blit;
  double frameNs = 0, floorNs = 0, revealed = 0;
  for (auto _ : state) {
    if (reveal->NextGlyph() >= reveal->GlyphCount()) {
      state.PauseTiming();
      window->Assign(*frame);
      window->MoveTo(0, 450);
      reveal->Restart(int(glyphs.size()) * perGlyph);
      timer->Reset();
      timer->StartNow();
      screen.Frame();
      state.ResumeTiming();
    }
    p.Sleep(perGlyph);
    const int before = reveal->NextGlyph();
    auto t0 = Clock::now();
    tasks.Update(nullptr);
    screen.Frame();
    auto t1 = Clock::now();
    const int after = reveal->NextGlyph();
    CBmp& dst = *floorTarget->Image();
    const CBmp& src = *floorSource->Image();
    for (int g = before; g < after; ++g) blit.Over(dst.Bits(), src.Bits(), dst.Bounds(), src.Bounds(), glyphs[g]);
    blit.Copy(dst.Bits(), src.Bits(), dst.Bounds(), src.Bounds(), src.Bounds());
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(dst.Bits());
    frameNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
    floorNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
    revealed += after - before;
  }
  const double n = double(state.iterations());
  state.counters["frame_ns"] = frameNs / n;
  state.counters["floor_ns"] = floorNs / n;
  state.counters["ratio"] = frameNs / floorNs;
  state.counters["glyphs/frame"] = revealed / n;
  state.counters["glyphs"] = double(glyphs.size());
}

long ResidentKb() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_SkipReadMessages(benchmark::State& state) {
  namespace fs = std::filesystem;
  const int count = 1000;
  fs::path previous = fs::current_path();
  fs::path dir = fs::temp_directory_path() / ("sce_bench_message_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string main = "Title(){\n  SetSysParam($sys_skipmode, 1);\n";
  for (int i = 0; i < count; ++i) {
    main += "  Name(葵);\n  Print(これは既に読んだ" + std::to_string(i) + "番目の文章です。/n二行目も少し。);\n";
    if (i == 99) main += "  SetSysParam($sys_hundred, 1);\n";
  }
  main += "  SetSysParam($sys_done, 1);\n  while(1){ Wait(1000); }\n}\n";
  if (!test::WriteMessageGame(dir.string(), main)) {
    state.SkipWithError("cannot write the game");
    return;
  }
  fs::current_path(dir);
  for (auto _ : state) {
    HeadlessPlatform platform{HeadlessOptions{}};
    CEngine engine(platform, EngineOptions{});
    engine.Create();
    engine.RunFirstStart();
    engine.LoadInitialGlobals("./dat/game.dat");
    engine.StartGame();
    // Every message counts as read, as after a first reading.
    for (uint32_t& entry : engine.script.readTable.entries) entry |= CReadTable::kReadFlag;
    long afterHundred = 0;
    auto t0 = Clock::now();
    while (engine.GetSysInt("$sys_done") != 1) {
      if (!engine.FrameStep()) break;
      if (!afterHundred && engine.GetSysInt("$sys_hundred") == 1) afterHundred = ResidentKb();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    if (engine.GetSysInt("$sys_done") != 1) state.SkipWithError("the messages were not all passed");
    state.counters["messages/s"] = count / seconds;
    state.counters["rss_kb_after_100"] = double(afterHundred);
    state.counters["rss_kb_after_1000"] = double(ResidentKb());
    state.counters["rss_growth_kb"] = double(ResidentKb() - afterHundred);
    state.counters["virtual_ms"] = double(platform.Elapsed());
  }
  fs::current_path(previous);
  fs::remove_all(dir);
}

BENCHMARK(BM_RevealFrame);
BENCHMARK(BM_SkipReadMessages)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sce

BENCHMARK_MAIN();
