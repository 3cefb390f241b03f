// The drawing commands of the script language and their $save_layer records.
// Draw, Del and Clear read their transition from the end of the arguments.
#include "script/draw/DrawCommands.h"

#include <cstdio>
#include <string>

#include "graphics/actions/EffectSettings.h"
#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineAlpha.h"
#include "graphics/text/LayerCombineText.h"
#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

const char* Text(const char* s) { return s ? s : ""; }

std::string AddLayerLine(int id, const char* image, int x, int y, int w, int h, const char* extra, const char* mode) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "AddLayer(%d,", id);
  std::string line = buf;
  line += Text(image);
  std::snprintf(buf, sizeof buf, ",%d,%d,%d,%d,", x, y, w, h);
  line += buf;
  line += Text(extra);
  line += ",";
  line += Text(mode);
  line += ")";
  return line;
}

// The transition that ends Draw, Del and Clear: [rule,] mode, duration, the
// last n arguments.
void TransitionFromEnd(CEngine& e, const CommandArgs& args, int n, int mode, bool clearing) {
  e.StartTransition(args.Int(n - 1), mode, args.Str(n - 3), clearing);
}

// Groups of (id, image, x, y, width, height, extra, mode), then [rule,] mode, duration.
void Draw(CEngine& e, const CommandArgs& args) {
  const int n = args.Count();
  // The number of groups counts the target and the name with the arguments:
  // one group and a two-argument tail (ten arguments) make one group, and so
  // do six arguments.
  const int groups = (n + 2) / 8;
  for (int g = 0; g < groups; ++g) {
    const int b = 8 * g;
    const int id = args.Int(b);
    const char* image = args.Str(b + 1);
    const int x = args.Int(b + 2), y = args.Int(b + 3), w = args.Int(b + 4), h = args.Int(b + 5);
    const char* extra = args.Str(b + 6);
    const char* mode = args.Str(b + 7);
    e.LoadLayer(id, image, x, y, w, h, extra, e.DrawModeFromName(Text(mode)));
    e.SetSaveVar("$save_layer", id, AddLayerLine(id, image, x, y, w, h, extra, mode).c_str());
    e.MarkSeen(image);
  }
  if (n >= 2) TransitionFromEnd(e, args, n, e.DrawModeFromName(Text(args.Str(n - 2))), false);
}

// Layer ids, then [rule,] mode, duration; the rule is there exactly for the rule modes.
void Del(CEngine& e, const CommandArgs& args) {
  const int n = args.Count();
  if (n < 2 || !e.gfx.screen) return;
  const int mode = e.DrawModeFromName(Text(args.Str(n - 2)));
  const int lastId = mode >= DRAW_UTRANS ? n - 4 : n - 3;
  for (int i = 0; i <= lastId; ++i) {
    const int id = args.Int(i);
    e.gfx.screen->RemoveLayer(id);
    e.RemoveSaveVar("$save_layer", id);
  }
  if (mode != DRAW_NONE) TransitionFromEnd(e, args, n, mode, false);
}

// image, [rule,] mode, duration: the scene's layers go (the background and
// the system's layers stay) and the image becomes the background.
void Clear(CEngine& e, const CommandArgs& args) {
  const int n = args.Count();
  if (!e.gfx.screen) return;
  CScreen& screen = *e.gfx.screen;
  for (int i = screen.LayerCount() - 1; i >= 0; --i) {
    const int id = screen.LayerAt(i)->Id();
    if (id >= kSystemLayerId || id == 0) continue;
    screen.RemoveLayerAt(i);
    e.RemoveSaveVar("$save_layer", id);
  }
  const char* image = args.Str(0);
  e.LoadLayer(0, image, 0, 0, 0, 0, nullptr, DRAW_NORMAL);
  e.SetSaveVar("$save_layer", 0, AddLayerLine(0, image, 0, 0, 0, 0, "0", "DRAW_NORMAL").c_str());
  e.MarkSeen(image);
  if (n >= 2) TransitionFromEnd(e, args, n, e.DrawModeFromName(Text(args.Str(n - 2))), true);
}

void AddLayer(CEngine& e, const CommandArgs& args) {
  e.LoadLayer(args.Int(0), args.Str(1), args.Int(2), args.Int(3), args.Int(4), args.Int(5), args.Str(6),
              e.DrawModeFromName(Text(args.Str(7))));
}

// ms [, skippable]: a blocking task; a click ends it only when skippable is 1.
void Wait(CEngine& e, const CommandArgs& args) {
  if (e.Skipping()) return;
  auto timer = std::make_shared<CTimer>(e.platform);
  timer->Init(e.gfx.tasks.NextId(), 0, 1);
  timer->SetDuration(args.Int(0));
  timer->SetBlocking(1);
  timer->SetSkippable(args.Int(1) == 1 ? 1 : 0);
  timer->AddAction(1, timer->Id(), task::kRelease);
  e.gfx.tasks.Add(timer);
  timer->StartNow();
}

// The player's flash and shake limiter: a flash adds at most this much to
// each channel (a soft fade instead of a white-out), a shake moves the
// picture a tenth as far (6 pixels at most instead of 60).
constexpr int kLimitedFlashPeak = 48;
constexpr int kLimitedShakeDivisor = 10;

// duration, colour 0xRRGGBB: the picture flashes to the colour and back.
void Flash(CEngine& e, const CommandArgs& args) {
  if (EffectsOff(e) || !e.gfx.screen) return;
  CScreen& screen = *e.gfx.screen;
  e.StartTransition(args.Int(0), DRAW_ADD, nullptr, false);
  const uint32_t rgb = static_cast<uint32_t>(args.Int(1));
  const uint32_t colorref = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  if (auto* add = dynamic_cast<CLayerCombineAdd*>(screen.CombineOf(&screen.Composition(), 0))) {
    add->SetParam(colorref);
    if (e.options.limitFlashes) add->SetPeak(kLimitedFlashPeak);
  }
  screen.AddPresentDirty(kScreenRect);
}

// count [, pattern]: moves the whole picture through four placements count
// times, 80 ms each, pumping messages meanwhile.
void Shake(CEngine& e, const CommandArgs& args) {
  if (e.platform.IsKeyDown(vk::kControl) || EffectsOff(e) || !e.gfx.screen) return;
  static constexpr Rect kPlacements[3][4] = {
      {{-40, -40, 760, 560}, {40, 40, 840, 640}, {40, -40, 840, 560}, {-40, 40, 760, 640}},  // diagonal
      {{0, -40, 800, 560}, {0, 40, 800, 640}, {0, -20, 800, 580}, {0, 20, 800, 620}},        // vertical
      {{-60, 0, 740, 600}, {60, 0, 860, 600}, {-30, 0, 770, 600}, {30, 0, 830, 600}},        // horizontal
  };
  int pattern = args.Count() == 2 ? args.Int(1) : 0;
  if (pattern < 0 || pattern > 2) pattern = 0;
  const int count = args.Int(0);
  CLayer& back = e.gfx.screen->BackBuffer();
  const int divisor = e.options.limitFlashes ? kLimitedShakeDivisor : 1;
  for (int i = 0; i < count; ++i) {
    for (const Rect& r : kPlacements[pattern]) {
      // Every placement is the screen moved, so the limiter moves it less.
      back.SetPlacement(kScreenRect.Offset(r.left / divisor, r.top / divisor));
      e.ScreenPaint();
      e.WaitMilliseconds(80);
    }
  }
  back.SetPlacement(kScreenRect);
  e.ScreenPaint();
  e.PumpMessages();
}

// The configuration page's text-speed sample is shown again.
void Restart(CEngine& e, const CommandArgs&) {
  if (e.Page() != page::kConfig || !e.gfx.screen) return;
  CScreen& screen = *e.gfx.screen;
  CLayer* layer = screen.FindLayer(1611);
  if (!layer || !layer->Image()) return;
  auto* text = dynamic_cast<CLayerCombineText*>(screen.LastCombineOf(layer));
  if (!text) return;
  FillSurface(*layer->Image(), 0xFFDCDC);
  layer->AddDirty(layer->Placement());
  text->Restart(e.GetSysInt("$Print_wait") * 8);
  // The reveal's timer has long finished; it runs again at the new speed.
  if (const auto& timer = text->Timer(0)) {
    timer->Reset();
    timer->StartNow();
  }
}

// ShowLayer(id, visible): a layer shown or hidden as it is (the message
// window shows its click-wait mark this way once a text is complete).
void ShowLayer(CEngine& e, const CommandArgs& args) {
  if (e.gfx.screen) e.gfx.screen->ShowLayer(args.Int(0), args.Int(1));
}

void LayerAction(CEngine& e, const CommandArgs& args) {
  e.LayerAction(args.Int(0), args.Str(1), args.Int(2), args.Int(3), args.Int(4), args.Int(5));
}

}  // namespace

void RegisterDrawCommands(CommandTable& table) {
  table.Register("Draw", Draw);
  table.Register("Del", Del);
  table.Register("Clear", Clear);
  table.Register("AddLayer", AddLayer);
  table.Register("Wait", Wait);
  table.Register("Flash", Flash);
  table.Register("Shake", Shake);
  table.Register("Restart", Restart);
  table.Register("ShowLayer", ShowLayer);
  table.Register("LayerAction", LayerAction);
}

}  // namespace sce
