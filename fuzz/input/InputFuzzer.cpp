// The widgets of a headless engine under arbitrary play: buttons of every
// type (some with missing pictures), a bar and the leave widget, then frames
// of pointer moves, clicks, keys, held buttons, widget and task actions and
// the input commands, in any order and with any numbers.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image/Gfb.h"
#include "graphics/screen/Screen.h"
#include "input/InputBar.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "support/ScratchDir.h"

namespace {

// WritePictures fills the first two stems and leaves the third without files, so their order
// matters. It adds a two-digit number and the extension to a stem, as in ./gfb/a01.gfb up to
// ./gfb/a05.gfb.
constexpr const char* kStems[] = {"./gfb/a", "./gfb/half", "./gfb/none"};

// The engine reads relative paths, so each input runs inside a scratch
// directory holding the pictures; the fuzzer's own directory is restored
// before it writes its corpus.
class InScratchDir {
 public:
  // previous_ is captured before the directory changes, since the destructor has to lead back to
  // it. The scratch directory is static, so all inputs of one process share it and the pictures
  // are written just once. Changing directory comes before WritePictures because the stems are
  // relative paths.
  explicit InScratchDir(sce::FileSystem& fs) : previous_(std::filesystem::current_path()) {
    static const sce::fuzz::ScratchDir scratch("sce_fuzz_input");
    const std::filesystem::path& dir = scratch.Path();
    static bool made = false;
    std::filesystem::create_directories(dir / "gfb");
    std::filesystem::current_path(dir);
    if (!made) {
      made = true;
      WritePictures(fs);
    }
  }
  ~InScratchDir() { std::filesystem::current_path(previous_); }

 private:
  static void WritePictures(sce::FileSystem& fs) {
    for (int k = 1; k <= 5; ++k) {
      char n[8];
      std::snprintf(n, sizeof n, "%02d", k);
      for (int half = 0; half < 2; ++half) {
        sce::CGfb img;
        if (!img.Create(30 + 10 * half, 20)) continue;
        // The plain pictures are 30 by 20 and opaque. The second set is 40 by 20, and its pixels
        // from x = 16 on are zero, alpha included. The colour k * 40 runs from 40 to 200, so it
        // stays within the lowest byte.
        for (int y = 0; y < 20; ++y)
          for (int x = 0; x < 30 + 10 * half; ++x) img.SetPixel(x, y, (half && x > 15) ? 0 : 0xFF000000u | (k * 40u));
        img.Save(fs, std::string(kStems[half]) + n + ".gfb");
      }
    }
  }
  std::filesystem::path previous_;
};

// Joins count small numbers with commas and no trailing one: a count of 3 may give "-3,0,12", and
// a count of 0 gives an empty string.
std::string Args(FuzzedDataProvider& in, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i) s += ',';
    s += std::to_string(in.ConsumeIntegralInRange<int>(-3, 12));
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  sce::HeadlessOptions options;
  options.untilMs = 5000;
  sce::HeadlessPlatform platform(options);
  // Declared after the platform, whose file system it needs, and before the engine. Destruction
  // runs in reverse, so the engine is torn down while the scratch directory is still current.
  InScratchDir scratch(platform.Files());
  if (!platform.CreateMainWindow("input")) return 0;
  sce::EngineOptions eo;
  eo.headless = true;
  sce::CEngine e(platform, eo);
  e.Create();
  e.InputReset();
  // Taken once, after Create, and used by all later steps, so the screen object must stay in place
  // even across ScreenReset.
  sce::CScreen& screen = *e.gfx.screen;

  // EngineExit is an accepted end of an input. Other exceptions leave the function and count as a
  // crash.
  try {
    // A step may begin with too few bytes left. The provider then falls back to the lower bound of
    // each range, so the step still completes.
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
      switch (in.ConsumeIntegralInRange<int>(0, 15)) {
        case 0: {
          int id = in.ConsumeIntegralInRange<int>(-1, 10);
          int first = 1000 + 10 * in.ConsumeIntegralInRange<int>(0, 8);
          e.CreateButton(in.ConsumeIntegralInRange<int>(-1, 3), first, id, kStems[in.ConsumeIntegralInRange<int>(0, 2)],
                         in.ConsumeIntegralInRange<int>(-50, 800), in.ConsumeIntegralInRange<int>(-50, 600),
                         in.ConsumeIntegralInRange<int>(-1, 7), in.ConsumeIntegralInRange<int>(0, 3));
          break;
        }
        case 1: {
          // Layers come in pairs, from 1100 and 1101 up to 1108 and 1109, clear of the button
          // bases at 1000 to 1080. A thumb whose picture fails to load stays null and is passed to
          // Setup that way.
          int layer = 1100 + 2 * in.ConsumeIntegralInRange<int>(0, 4);
          sce::CLayer* thumbs[2] = {};
          for (int t = 0; t < 2; ++t) {
            if (e.LoadLayer(layer + t, "./gfb/a01.gfb", 700, 100, 0, 0, "0", 0))
              thumbs[t] = screen.FindLayer(layer + t);
          }
          auto bar = std::make_unique<sce::CInputBar>(&screen);
          bar->id = in.ConsumeIntegralInRange<int>(-1, 10);
          // The track may be inverted: an offset of -10 makes the third value 690 against a first
          // value of 700.
          sce::Rect track{700, 100, 700 + in.ConsumeIntegralInRange<int>(-10, 40),
                          100 + in.ConsumeIntegralInRange<int>(-10, 400)};
          bar->Setup(thumbs[0], thumbs[1], track, in.ConsumeIntegralInRange<int>(-5, 100));
          e.input.list.Insert(std::move(bar));
          break;
        }
        case 2:
          e.input.list.AddLeaveAction("L");
          break;
        case 3: {
          sce::CInput* w = e.input.list.FindId(in.ConsumeIntegralInRange<int>(-1, 10));
          if (!w) break;
          int list = in.ConsumeIntegralInRange<int>(-1, 6);
          int kind = in.ConsumeIntegralInRange<int>(0, 5);
          if (kind == 4)
            w->AddScriptAction(list, "X");
          else
            w->AddAction(list, kind, in.ConsumeIntegralInRange<int>(-1, 10), in.ConsumeIntegralInRange<int>(0, 13));
          break;
        }
        case 4:
          e.InputMouseMove(in.ConsumeIntegralInRange<int>(-10, 810), in.ConsumeIntegralInRange<int>(-10, 610));
          break;
        case 5:
          e.InputClick(in.ConsumeIntegralInRange<int>(-10, 810), in.ConsumeIntegralInRange<int>(-10, 610));
          break;
        case 6:
          e.InputKey(in.ConsumeIntegralInRange<int>(0, 110));
          break;
        case 7: {
          static constexpr const char* kCommands[] = {"DeleteInput", "SetBtnStatus", "SetBtnStatus2", "Click",
                                                      "MoveBar",     "UnHook",       "TxtBtnProc"};
          // Matched to kCommands by index, so both tables and the range drawn for c must change
          // together. For c = 3 the line may read "Click(5,-1)".
          static constexpr int kArity[] = {3, 4, 4, 2, 3, 0, 1};
          int c = in.ConsumeIntegralInRange<int>(0, 6);
          e.RunLine(std::string(kCommands[c]) + "(" + Args(in, kArity[c]) + ")");
          break;
        }
        case 8:
          // The range 1000 to 1110 spans the button bases and the bar thumbs, so a removal can hit
          // a layer that a widget was given.
          screen.RemoveLayer(1000 + in.ConsumeIntegralInRange<int>(0, 110));
          break;
        case 9:
          e.InputReset();
          break;
        case 10: {
          sce::CAction a{2, in.ConsumeIntegralInRange<int>(-1, 10), in.ConsumeIntegralInRange<int>(0, 13), {}};
          e.input.list.HandleAction(a);
          break;
        }
        case 11:
          e.MoveLayer(1000 + in.ConsumeIntegralInRange<int>(0, 110), in.ConsumeIntegralInRange<int>(-50, 800),
                      in.ConsumeIntegralInRange<int>(-50, 600), in.ConsumeIntegralInRange<int>(0, 300),
                      in.ConsumeIntegralInRange<int>(0, 1));
          break;
        case 12:
          e.ScreenReset();
          break;
        // Values 13 to 15 land here, giving frames three chances in sixteen.
        default: {
          int frames = in.ConsumeIntegralInRange<int>(1, 4);
          for (int f = 0; f < frames; ++f) {
            e.InputUpdate();
            // Lines queued by widgets are dropped before the tasks run, and those queued by tasks
            // before the frame is drawn, so none carry over.
            e.shell.lineQueue.clear();
            e.UpdateTasks();
            e.shell.lineQueue.clear();
            e.ScreenFrame();
          }
          break;
        }
      }
    }
  } catch (const sce::EngineExit&) {
  }
  return 0;
}
