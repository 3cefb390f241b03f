// CEngine::LayerAction and the actions built from combines and tasks: size
// changes, moves, the heartbeat, the nod, blur and the screen wave.
#include <strings.h>

#include <string>

#include "graphics/actions/SaveLine.h"
#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineZoom.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr const char* kActionNames[] = {"ACT_NORMAL",  "ACT_ZOOM",   "ACT_ZOOMR",   "ACT_MOVE",
                                        "ACT_MOVEROT", "ACT_MOVEIN", "ACT_MOVEOUT", "ACT_ROTE",
                                        "ACT_DOKI",    "ACT_KOKU",   "ACT_BLUR",    "ACT_RASTER"};
enum Action { kNormal, kZoom, kZoomR, kMove, kMoveRot, kMoveIn, kMoveOut, kRote, kDoki, kKoku, kBlur, kRaster };

int ActionNumber(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < static_cast<int>(std::size(kActionNames)); ++i) {
    if (strcasecmp(name, kActionNames[i]) == 0) return i;
  }
  return -1;
}

// Timer i of a combine, given the next task id; null when the combine has none.
std::shared_ptr<CTimer> Register(CEngine& e, CLayerCombine* c, int i) {
  std::shared_ptr<CTimer> t = c ? c->Timer(i) : nullptr;
  if (!t) return nullptr;
  t->SetId(e.gfx.tasks.NextId());
  return t;
}

void Start(CEngine& e, const std::shared_ptr<CTimer>& t) {
  t->StartNow();
  e.gfx.tasks.Add(t);
}

}  // namespace

void CEngine::LayerAction(int id, const char* action, int a1, int a2, int a3, int a4) {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  CLayer* layer = screen.FindLayer(id);
  if (layer) {
    const bool quiet = EffectsQuiet();
    switch (ActionNumber(action)) {
      case kNormal:
        // The effect may have drawn outside the placement (a zoom).
        screen.AddDirty(kScreenRect);
        screen.SetCombine(&screen.Composition(), layer, nullptr, 0, DRAW_NORMAL, false);
        break;
      case kZoom:
      case kZoomR:
        ResizePicture(id, quiet ? 0 : 200, 1, ActionNumber(action) == kZoomR);
        break;
      case kMove:
        MoveLayer(id, a1, a2, quiet ? 0 : a3, a4);
        break;
      case kDoki: {
        if (quiet) break;
        const int params[2] = {100, 130};
        auto* zoom = dynamic_cast<CLayerCombineZoom*>(
            screen.SetCombine(&screen.Composition(), layer, params, 100, DRAW_ZOOMARGB, false));
        if (!zoom) break;
        zoom->SetParam(0, 0);
        // Grows and shrinks back once; the script waits for both halves.
        if (auto t = Register(*this, zoom, 0)) {
          t->SetRepeats(1);
          t->SetBlocking(1);
          t->AddAction(1, t->Id(), task::kPingPong);
          Start(*this, t);
        }
        break;
      }
      case kKoku: {
        // Moves the back buffer itself down and back; it runs even when quiet.
        const int params[2] = {0, 60};
        CLayerCombine* move = screen.SetCombine(nullptr, &screen.BackBuffer(), params, 250, DRAW_MOVE, false);
        auto x = Register(*this, move, 0);
        if (!x) break;
        Start(*this, x);
        if (auto y = move->Timer(1)) {
          y->SetId(x->Id() + 1);
          y->SetRepeats(1);
          y->SetBlocking(1);
          y->AddAction(1, y->Id(), task::kPingPong);
          Start(*this, y);
        }
        break;
      }
      case kBlur: {
        if (quiet) break;
        const int params[2] = {0, a1};
        CLayerCombine* blur = screen.SetCombine(&screen.Composition(), layer, params, a2, DRAW_BLUR, false);
        screen.AddPresentDirty(screen.Composition().Placement());
        if (auto t = Register(*this, blur, 0)) {
          if (a3 != 0) {
            t->SetRepeats(a3);  // back and forth
            t->AddAction(1, t->Id(), task::kPingPong);
          } else {
            t->AddAction(1, t->Id(), task::kUnblock);
          }
          t->SetBlocking(a4);
          Start(*this, t);
        }
        break;
      }
      case kRaster: {
        if (quiet) break;
        int mode = a2 != 0 ? DRAW_RASTER_W : DRAW_RASTER_B;
        CLayerCombine* wave = screen.SetCombine(&screen.BackBuffer(), &screen.Composition(), nullptr, a1, mode, false);
        screen.AddPresentDirty(screen.BackBuffer().Image() ? screen.BackBuffer().Image()->Bounds() : kScreenRect);
        if (auto t = Register(*this, wave, 0)) {
          t->SetBlocking(1);
          t->AddAction(1, t->Id(), task::kUnblock);
          Start(*this, t);
        }
        break;
      }
      default:  // ACT_MOVEROT, ACT_MOVEIN, ACT_MOVEOUT, ACT_ROTE and unknown names
        break;
    }
  }
  screen.ResetPacing();
}

void CEngine::ResizePicture(int id, int duration, int blocking, bool smaller) {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  CLayer* layer = screen.FindLayer(id);
  const char* stored = GetSaveVar("$save_layer", id);
  if (!layer || !stored) return;
  std::string line = stored;
  size_t marker = FindSizeMarker(line);
  if (marker == std::string::npos) return;
  const char letter = line[marker + 2];
  int e;
  char next;
  if (smaller) {
    e = letter == 'l' ? 86 : 84;
    next = letter == 'l' ? 'm' : 's';
  } else {
    e = letter == 's' ? 120 : 117;
    next = letter == 's' ? 'm' : 'l';
  }
  const Rect p = layer->Placement();
  const int x = p.left - ZoomHalfGrowth(e, p.Width());
  const int y = p.top - ZoomHalfGrowth(e, p.Height());
  line[marker + 2] = next;
  line = ReplaceLinePosition(line, x, y);
  SetSaveVar("$save_layer", id, line.c_str());

  // Both directions run from 100 to e: the smaller one by reversing (e, 100).
  const int params[2] = {smaller ? e : 100, smaller ? 100 : e};
  auto* zoom = dynamic_cast<CLayerCombineZoom*>(
      screen.SetCombine(&screen.Composition(), layer, params, duration, DRAW_ZOOMARGB, smaller));
  if (!zoom) return;
  zoom->SetParam(0, 0);
  if (auto t = Register(*this, zoom, 0)) {
    // When the zoom ends the line replaces the layer by the picture of the new size.
    t->AddCommand(line);
    t->SetBlocking(blocking);
    Start(*this, t);
  }
}

void CEngine::MoveLayer(int id, int x, int y, int duration, int blocking) {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  CLayer* layer = screen.FindLayer(id);
  if (!layer) return;
  int mode = DRAW_MOVE;
  if (CLayerCombine* current = screen.LastCombineOf(layer)) {
    int kind = current->Kind();
    if (kind == combine::kARGB || kind == combine::kZoomARGB || kind == combine::kMoveARGB ||
        kind == combine::kAnimeARGB) {
      mode = DRAW_MOVEARGB;
    }
  }
  const int params[2] = {x, y};
  CLayerCombine* move = screen.SetCombine(&screen.Composition(), layer, params, duration, mode, false);
  if (const char* stored = GetSaveVar("$save_layer", id)) {
    SetSaveVar("$save_layer", id, ReplaceLinePosition(stored, x, y).c_str());
  }
  if (!move) return;
  const int n = gfx.tasks.NextId();
  for (int i = 0; i < 2; ++i) {
    std::shared_ptr<CTimer> t = move->Timer(i);
    if (!t) continue;
    t->SetId(n + i);
    // Only the background's move may be cut short by a click.
    if (id == 0) t->SetSkippable(1);
    if (blocking) t->SetBlocking(1);
    Start(*this, t);
    // A timer read in the millisecond it started still reports its start
    // value; without a duration the layer must be at its target at once.
    if (duration == 0) t->Finish();
  }
  if (duration == 0) move->Update();
}

}  // namespace sce
