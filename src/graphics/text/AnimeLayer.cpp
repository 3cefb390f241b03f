// CEngine::AddAnimeLayer: an animated layer that loops until it is removed or
// gets another combine.
#include <string>
#include <vector>

#include "graphics/combine/DrawMode.h"
#include "graphics/text/ClockText.h"
#include "graphics/text/LayerCombineAnime.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

bool CEngine::AddAnimeLayer(int id, const char* prefix, int x, int y, const char* frameText) {
  if (!gfx.screen || !prefix) return false;
  CScreen& screen = *gfx.screen;
  // Frame 1 is the layer's own picture and the first frame: the exchanges keep that invisible.
  std::string first = std::string(prefix) + "01.gfb";
  auto layer = std::make_unique<CLayer>();
  if (!layer->LoadImage(platform, first, x, y)) {
    NoteIfMissing(first);
    ShowError(Utf8ToSjis("レイヤーのロードに失敗"), first);
    return false;
  }
  FrameText frames = ParseFrameText(frameText ? frameText : "");
  CLayer* added = screen.AddLayer(id, std::move(layer));
  auto* anime =
      dynamic_cast<CLayerCombineAnime*>(screen.SetCombine(&screen.Composition(), added, nullptr, 1, DRAW_ANIME, false));
  if (!anime || anime->TimerCount() == 0) return false;
  std::vector<int> durations(static_cast<size_t>(frames.count), frames.milliseconds);
  anime->SetParam(-1, prefix, frames.count, durations.data());
  std::shared_ptr<CTimer> timer = anime->Timer(0);
  timer->SetId(gfx.tasks.NextId());
  timer->AddAction(1, timer->Id(), task::kRestart);  // loops: restarts itself whenever it finishes
  gfx.tasks.Add(timer);
  timer->StartNow();
  return true;
}

}  // namespace sce
