#pragma once
// The few things widgets do to the compositor's layers, in one place.
#include <cstdint>

#include "common/Rect.h"

namespace sce {

class CBmp;
class CLayer;
class CScreen;

namespace layerlink {

// The screen's layer with that id, or null (also for id -1 or no screen).
CLayer* Find(CScreen* screen, int id);
int IdOf(const CLayer* layer);  // -1 for null
// Placement in screen pixels; empty for null.
Rect PlacementOf(const CLayer* layer);
// The state change of a widget: the old layer is hidden without leaving a
// redraw request of its own behind; the new one is shown.
void HideQuietly(CLayer* layer);
// Hidden with nothing shown in its place: its area is drawn again.
void Hide(CLayer* layer);
void Show(CLayer* layer);
void AddDirty(CLayer* layer, const Rect& r);
void MoveTo(CLayer* layer, int x, int y);
const CBmp* ImageOf(const CLayer* layer);
// Removes the layer with that id from the screen (nothing when there is none).
void Remove(CScreen* screen, int id);

// Alpha byte of the picture's pixel at memory row `row` (bottom-up storage)
// and column `col`; 0 outside the picture.
uint8_t AlphaAtRow(const CBmp& bmp, int col, int row);

}  // namespace layerlink
}  // namespace sce
