// Scenes built from the drawing commands, played frame by frame on a headless
// engine whose virtual clock moves, in a game directory that has pictures of
// many sizes, rules and animation frames. The bytes choose the statements and
// their numbers, so transitions, layer actions, zooms and animations are
// reached without a seed corpus.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image/Gef.h"
#include "graphics/image/Gfb.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "support/ScratchDir.h"

namespace {

constexpr const char* kPictures[] = {"./gfb/bg/a.gfb",    "./gfb/bg/small.gfb", "./gfb/bg/wide.gfb",
                                     "./gfb/chara/a.gef", "./gfb/chara/b.gfb",  "./gfb/chara/tall.gfb",
                                     "./gfb/rule/r.gfb",  "./gfb/missing.gfb",  "./gfb/anime/f"};
constexpr const char* kRules[] = {"./gfb/rule/r.gfb", "./gfb/rule/tiny.gfb", "./gfb/missing.gfb"};
constexpr const char* kModes[] = {
    "DRAW_ADD",        "DRAW_ADDALPHA", "DRAW_ALPHA",       "DRAW_ANIME",    "DRAW_ANIMENORMAL",  "DRAW_BLUR",
    "DRAW_CLOCK",      "DRAW_GRID",     "DRAW_HLINE1",      "DRAW_INVERT",   "DRAW_MASK",         "DRAW_MBLUR",
    "DRAW_MONOCHRO",   "DRAW_MOVE",     "DRAW_MOVEARGB",    "DRAW_MOZAIKU",  "DRAW_MOZAIKU_FADE", "DRAW_NONE",
    "DRAW_NORMAL",     "DRAW_RASTER_B", "DRAW_RASTER_FADE", "DRAW_RASTER_W", "DRAW_ROTATE",       "DRAW_SIZE",
    "DRAW_SUB",        "DRAW_SUBALPHA", "DRAW_TEXT",        "DRAW_TRANS",    "DRAW_UTRANS",       "DRAW_UTRANS_ADD",
    "DRAW_UTRANS_SUB", "DRAW_VLINE1",   "DRAW_ZOOM",        "DRAW_ZOOMARGB", "DRAW_UNKNOWN"};
constexpr const char* kActions[] = {"ACT_BLUR",    "ACT_DOKI",    "ACT_KOKU",   "ACT_MOVE",   "ACT_MOVEIN",
                                    "ACT_MOVEOUT", "ACT_MOVEROT", "ACT_NORMAL", "ACT_RASTER", "ACT_ROTE",
                                    "ACT_ZOOM",    "ACT_ZOOMR",   "ACT_UNKNOWN"};

template <class Image>
void Picture(sce::FileSystem& fs, const std::string& path, int w, int h, uint32_t seed) {
  Image img;
  if (!img.Create(w, h)) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = (static_cast<uint32_t>(x) * 7 + static_cast<uint32_t>(y) * 13 + seed) * 2654435761u;
      uint32_t alpha = (x + y) % 3 ? 0xFF000000u : (v & 0xFF000000u);
      img.SetPixel(x, y, alpha | (v & 0xFFFFFF));
    }
  img.Save(fs, path);
}

// The engine reads relative paths, so each input runs inside a scratch game
// directory; the fuzzer's own directory is restored before it writes its corpus.
class InScratchGame {
 public:
  explicit InScratchGame(sce::FileSystem& fs) : previous_(std::filesystem::current_path()) {
    static const sce::fuzz::ScratchDir scratch("sce_fuzz_scene");
    const std::filesystem::path& dir = scratch.Path();
    static bool made = false;
    for (const char* d : {"gfb/bg", "gfb/chara", "gfb/rule", "gfb/anime"}) std::filesystem::create_directories(dir / d);
    std::filesystem::current_path(dir);
    if (made) return;
    made = true;
    Picture<sce::CGfb>(fs, "./gfb/bg/black.gfb", 800, 600, 0);
    Picture<sce::CGfb>(fs, "./gfb/bg/a.gfb", 800, 600, 1);
    Picture<sce::CGfb>(fs, "./gfb/bg/small.gfb", 3, 2, 2);
    Picture<sce::CGfb>(fs, "./gfb/bg/wide.gfb", 1700, 90, 3);
    Picture<sce::CGef>(fs, "./gfb/chara/a.gef", 200, 400, 4);
    Picture<sce::CGfb>(fs, "./gfb/chara/b.gfb", 1, 1, 5);
    Picture<sce::CGfb>(fs, "./gfb/chara/tall.gfb", 30, 900, 6);
    Picture<sce::CGfb>(fs, "./gfb/rule/r.gfb", 800, 600, 7);
    Picture<sce::CGfb>(fs, "./gfb/rule/tiny.gfb", 4, 4, 8);
    for (int k = 1; k <= 4; ++k) {
      char name[40];
      std::snprintf(name, sizeof name, "./gfb/anime/f%02d.gfb", k);
      Picture<sce::CGfb>(fs, name, 50, 40, 9 + k);
    }
  }
  ~InScratchGame() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

template <size_t N>
const char* Pick(FuzzedDataProvider& in, const char* const (&names)[N]) {
  return names[in.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// Mostly ordinary numbers, sometimes extreme ones.
int Number(FuzzedDataProvider& in, int lo, int hi) {
  switch (in.ConsumeIntegralInRange<int>(0, 15)) {
    case 0:
      return in.ConsumeIntegral<int>();
    case 1:
      return -in.ConsumeIntegralInRange<int>(0, 5000);
    default:
      return in.ConsumeIntegralInRange<int>(lo, hi);
  }
}

std::string N(FuzzedDataProvider& in, int lo, int hi) { return std::to_string(Number(in, lo, hi)); }

std::string Transition(FuzzedDataProvider& in) {
  std::string s;
  if (in.ConsumeBool()) s += std::string(Pick(in, kRules)) + ", ";
  return s + Pick(in, kModes) + ", " + N(in, 0, 300);
}

std::string Group(FuzzedDataProvider& in) {
  std::string s = N(in, 0, 8) + ", " + Pick(in, kPictures) + ", " + N(in, -200, 900) + ", " + N(in, -200, 700) + ", ";
  s += N(in, 0, 300) + ", " + N(in, 0, 300) + ", ";
  s += in.ConsumeBool() ? "0" : N(in, 0, 6) + ":" + N(in, 0, 300);  // frame text for animations
  return s + ", " + Pick(in, kModes);
}

std::string Statement(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      return "Draw(" + Group(in) + (in.ConsumeBool() ? ", 2, " + Group(in) : "") + ", " + Transition(in) + ");";
    case 1:
      return "AddLayer(" + Group(in) + ");";
    case 2:
      return "Del(" + N(in, 0, 8) + (in.ConsumeBool() ? ", " + N(in, 0, 8) : "") + ", " + Transition(in) + ");";
    case 3:
      return std::string("Clear(") + Pick(in, kPictures) + ", " + Transition(in) + ");";
    case 4:
      return "LayerAction(" + N(in, 0, 8) + ", " + Pick(in, kActions) + ", " + N(in, -100, 900) + ", " +
             N(in, -100, 700) + ", " + N(in, 0, 300) + ", " + N(in, 0, 1) + ");";
    case 5:
      return "Wait(" + N(in, 0, 200) + (in.ConsumeBool() ? ", 1" : "") + ");";
    case 6:
      return "Flash(" + N(in, 0, 200) + ", " + N(in, 0, 0xFFFFFF) + ");";
    case 7:
      // A shake waits in place for its whole length: the costliest statement.
      return "Shake(" + std::to_string(in.ConsumeIntegralInRange<int>(0, 2)) +
             (in.ConsumeBool() ? ", " + std::to_string(in.ConsumeIntegralInRange<int>(0, 3)) : "") + ");";
    case 8:
      return "Restart();";
    default:
      return "$sys_dispeff = " + N(in, 0, 1) + ";";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  sce::HeadlessOptions options;
  // Bounded so that an input runs in milliseconds: a few virtual seconds,
  // a frame per step, at most 150 frames (the costly part is composing them).
  options.untilMs = 5000;
  options.stepMs = 34;
  sce::HeadlessPlatform platform(options);
  InScratchGame scratch(platform.Files());
  std::string script;
  for (int i = 0; i < 24 && in.remaining_bytes() > 0; ++i) script += Statement(in) + "\n";
  platform.Files().WriteAll("./scene.sce", script.data(), script.size());
  if (!platform.CreateMainWindow("scene")) return 0;
  sce::EngineOptions eo;
  eo.headless = true;
  sce::CEngine engine(platform, eo);
  try {
    engine.Create();
    engine.PlaceBackground();
    engine.LoadScript("./scene.sce");
    engine.ResetNesting();
    engine.IndexLabels("./scene.sce");
    engine.script.readTable.Build(engine.script.text);
    // Frames until the script ends and its tasks are done, within a bound.
    for (int frame = 0; frame < 150; ++frame) {
      // Lines that widgets and tasks queue are dropped: only the script runs.
      engine.shell.lineQueue.clear();
      if (engine.StatementStep() == sce::CEngine::Step::kEnd && !engine.TasksUpdate()) break;
      engine.ScreenFrame();
      engine.PumpMessages();
    }
  } catch (const sce::EngineExit&) {
  }
  return 0;
}
