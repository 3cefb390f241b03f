// Rendering one message line into a text layer: with the per-font glyph cache
// warm (what every message after the first pays), against rasterising every
// glyph afresh (a cold font each time, the cost without the cache).
#include <benchmark/benchmark.h>

#include "graphics/text/LayerText.h"
#include "platform/FreeTypeFonts.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

const std::string kLine = Utf8ToSjis("今日はいい天気ですね。「散歩に行こうか」と彼は言った。ABC 123");
const std::string kFace = Utf8ToSjis("ＭＳ ゴシック");

void BM_RenderLineCached(benchmark::State& state) {
  FreeTypeFontService fonts;
  CLayerText text(fonts);
  text.SetFont(24, 0, kFace);
  text.Render(kLine, 0, 0, 0xFFFFFF);
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.Render(kLine, 10, 3, 0xFFFFFF));
  }
  state.SetItemsProcessed(state.iterations() * text.GlyphCount());
}
BENCHMARK(BM_RenderLineCached);

void BM_RenderLineRasterisedEachTime(benchmark::State& state) {
  FreeTypeFontService fonts;
  CLayerText text(fonts);
  int height = 20;
  for (auto _ : state) {
    // More sizes than the service keeps idle, so every font starts cold.
    height = height >= 59 ? 20 : height + 1;
    text.SetFont(height, 0, kFace);
    benchmark::DoNotOptimize(text.Render(kLine, 10, 3, 0xFFFFFF));
  }
  state.SetItemsProcessed(state.iterations() * text.GlyphCount());
}
BENCHMARK(BM_RenderLineRasterisedEachTime);

}  // namespace
}  // namespace sce

BENCHMARK_MAIN();
