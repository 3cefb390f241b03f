// The thumbnail: the game screen as the player sees it, taken when a menu
// page opens from the game; the picture a save stores.
#include "graphics/surface/Bmp.h"
#include "shell/Engine.h"

namespace sce {

namespace {
constexpr int kThumbWidth = 240, kThumbHeight = 180;
}

void CEngine::CaptureThumbnail() {
  gfx.thumbnail.reset();
  if (!gfx.screen || !gfx.screen->BackBuffer().Image()) return;
  gfx.thumbnail = StretchSurface(*gfx.screen->BackBuffer().Image(), kThumbWidth, kThumbHeight);
}

bool CEngine::HasThumbnail() const { return gfx.thumbnail != nullptr; }

void CEngine::ReleaseThumbnail() { gfx.thumbnail.reset(); }

}  // namespace sce
