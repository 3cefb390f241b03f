/*
 * Wraps the layer and screen calls widgets make so that a missing layer or screen is an ordinary
 * case: changes do nothing, and reads give null, -1, an empty Rect or 0. Callers can therefore
 * chain lookups without checks.
 */
#include "input/LayerLink.h"

#include "graphics/layer/Layer.h"
#include "graphics/screen/Screen.h"
#include "graphics/surface/Bmp.h"

namespace sce::layerlink {

CLayer* Find(CScreen* screen, int id) {
  if (!screen || id < 0) return nullptr;
  return screen->FindLayer(id);
}

int IdOf(const CLayer* layer) { return layer ? layer->Id() : -1; }

Rect PlacementOf(const CLayer* layer) { return layer ? layer->Placement() : Rect{}; }

void HideQuietly(CLayer* layer) {
  if (!layer) return;
  layer->SetVisible(0);
  // Comes after SetVisible so that a redraw request raised by the hiding is dropped as well.
  layer->ClearDirty();
}

void Hide(CLayer* layer) {
  if (layer) layer->SetVisible(0);
}

void Show(CLayer* layer) {
  if (layer) layer->SetVisible(1);
}

void AddDirty(CLayer* layer, const Rect& r) {
  if (layer) layer->AddDirty(r);
}

void MoveTo(CLayer* layer, int x, int y) {
  if (layer) layer->MoveTo(x, y);
}

const CBmp* ImageOf(const CLayer* layer) { return layer ? layer->Image() : nullptr; }

void Remove(CScreen* screen, int id) {
  if (screen && id >= 0) screen->RemoveLayer(id);
}

uint8_t AlphaAtRow(const CBmp& bmp, int col, int row) {
  if (bmp.IsEmpty() || col < 0 || row < 0 || col >= bmp.Width() || row >= bmp.Height()) return 0;
  // Four bytes per pixel, alpha last: at width 10, column 3 of row 2 is pixel 23, byte 95.
  return bmp.Bits()[(static_cast<size_t>(row) * bmp.Width() + col) * 4 + 3];
}

}  // namespace sce::layerlink
