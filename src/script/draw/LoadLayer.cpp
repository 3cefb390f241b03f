// Loading pictures into layers and the whole-screen transition, shared by the
// drawing commands, choices, pages and game loading.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/actions/EffectSettings.h"
#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombineRange.h"
#include "graphics/surface/SurfaceMemory.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr const char* kLoadFailedCaption = "レイヤーのロードに失敗";

// Combine parameters of a layer: none for a null or empty extra text or one
// beginning with "0"; otherwise a pair of integers written "a:b".
bool ParseParams(const char* extra, int out[2]) {
  if (!extra || !*extra || *extra == '0') return false;
  const char* colon = std::strchr(extra, ':');
  if (!colon) return false;
  char* end = nullptr;
  long a = std::strtol(extra, &end, 10);
  if (end != colon) return false;
  long b = std::strtol(colon + 1, &end, 10);
  if (end == colon + 1 || *end != '\0') return false;
  out[0] = static_cast<int>(a);
  out[1] = static_cast<int>(b);
  return true;
}

}  // namespace

bool CEngine::LoadLayer(int id, const char* image, int x, int y, int width, int height, const char* extra, int mode) {
  if (!gfx.screen) return false;
  if (mode == DRAW_ANIME) return AddAnimeLayer(id, image, x, y, extra);
  CScreen& screen = *gfx.screen;
  auto layer = std::make_unique<CLayer>();
  // A page's pictures come through the cache: the same ones are loaded
  // every time a page opens.
  const char* name = image ? image : "";
  const bool loaded = gfx.loadBatch > 0 ? layer->SetImage(gfx.pictures.Load(platform, name), x, y, width, height)
                                        : layer->LoadImageSized(platform, name, x, y, width, height);
  if (!loaded) {
    ReportLoadFailure(image ? image : "");
    return false;
  }
  CLayer* added = screen.AddLayer(id, std::move(layer));
  int params[2];
  bool hasParams = ParseParams(extra, params);
  screen.SetCombine(&screen.Composition(), added, hasParams ? params : nullptr, 0, mode, false);
  return true;
}

std::shared_ptr<CTimer> CEngine::StartTransition(int duration, int mode, const char* rule, bool clearing) {
  if (!gfx.screen) return nullptr;
  CScreen& screen = *gfx.screen;
  if (EffectsQuiet()) duration = 0;
  bool reverse = false;
  // A fade through white or black that clears the scene leaves that colour as
  // the background a saved game recreates; one that does not is a flash
  // away from the colour, so it runs backwards.
  const char* background = nullptr;
  if (mode == DRAW_ADD || mode == DRAW_RASTER_W || mode == DRAW_UTRANS_ADD) {
    background = "AddLayer(0,./gfb/bg/white.gfb,0,0,0,0,0,DRAW_NORMAL)";
  } else if (mode == DRAW_SUB || mode == DRAW_RASTER_B || mode == DRAW_UTRANS_SUB) {
    background = "AddLayer(0,./gfb/bg/black.gfb,0,0,0,0,0,DRAW_NORMAL)";
  }
  if (background) {
    if (clearing) {
      SetSaveVar("$save_layer", 0, background);
    } else {
      ClearText();
      reverse = true;
    }
  } else if (mode == DRAW_MOZAIKU && clearing) {
    reverse = true;
  }
  CLayerCombine* c = screen.SetCombine(&screen.BackBuffer(), &screen.Composition(), nullptr, duration, mode, reverse);
  std::shared_ptr<CTimer> timer;
  if (c && c->TimerCount() > 0) {
    if (auto* range = dynamic_cast<CLayerCombineRange*>(c)) {
      auto ruleLayer = std::make_unique<CLayer>();
      if (!ruleLayer->LoadImage(platform, rule ? rule : "", 0, 0)) {
        NoteIfMissing(rule ? rule : "");
        ShowError(Utf8ToSjis(kLoadFailedCaption), rule ? rule : "");
        ruleLayer.reset();
      }
      range->SetParam(std::move(ruleLayer));
    }
    screen.Snapshot();
    timer = c->Timer(0);
    timer->SetId(gfx.tasks.NextId());
    gfx.tasks.Add(timer);
    timer->SetBlocking(1);
    timer->SetSkippable(0);
    timer->StartNow();
  }
  screen.ResetPacing();
  return timer;
}

void CEngine::BeginLoadBatch() {
  ++gfx.loadBatch;
  if (gfx.loadBatch == 1) gfx.loadBatchFailed = false;
}

void CEngine::EndLoadBatch() {
  if (gfx.loadBatch > 0) --gfx.loadBatch;
}

void CEngine::ReportLoadFailure(const char* image) {
  NoteIfMissing(image);
  if (uint64_t refused = SurfaceMemory::Refusals(); refused != gfx.pictureRefusalsTold) {
    gfx.pictureRefusalsTold = refused;
    platform.Diag().Note("picture " + SjisToUtf8(image) + " not loaded: the pictures in memory would pass " +
                         std::to_string(SurfaceMemory::Budget() >> 20) + " MiB (limits.picture_memory_mb in the settings)");
  }
  if (gfx.loadBatch > 0 && gfx.loadBatchFailed) {
    platform.Diag().Note("cannot load picture " + SjisToUtf8(image));
    return;
  }
  gfx.loadBatchFailed = gfx.loadBatch > 0;
  ShowError(Utf8ToSjis(kLoadFailedCaption), image);
}

void CEngine::PlaceBackground() { LoadLayer(0, "./gfb/bg/black.gfb", 0, 0, 0, 0, nullptr, DRAW_NORMAL); }

void CEngine::LoadFrameLayer() {
  const char* name = GetSysString("$Print_bmpname");
  if (!name || !*name) {
    gfx.frameLayer.reset();
    return;
  }
  if (!gfx.frameLayer) gfx.frameLayer = std::make_unique<CLayer>();
  if (!gfx.frameLayer->LoadImage(platform, name, GetSysInt("$Print_bmpx"), GetSysInt("$Print_bmpy"))) {
    ShowError(Utf8ToSjis(kLoadFailedCaption), name);
  }
}

}  // namespace sce
