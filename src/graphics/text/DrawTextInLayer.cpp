// Text drawn straight into a layer's picture: the explanation text of the
// configuration page and the labels of the save slots.
#include <string_view>

#include "graphics/surface/Bmp.h"
#include "graphics/text/LayerText.h"
#include "shell/Engine.h"

namespace sce {

// Renders the text line by line and blends each line onto the layer's image. The rectangle bounds
// the clearing, not the text: lines are neither wrapped nor cut at right or bottom.
void CEngine::DrawTextInLayer(int layerId, int left, int top, int right, int bottom, int size, int style,
                              const char* face, const char* text, uint32_t colorref, bool clearFirst) {
  if (!gfx.screen) return;
  CLayer* layer = gfx.screen->FindLayer(layerId);
  if (!layer || !layer->Image()) return;
  const Rect area{left, top, right, bottom};
  if (clearFirst) FillSurfaceRect(*layer->Image(), area, 0);
  std::string_view rest = text ? text : "";
  CLayerText line(platform.Fonts());
  if (!line.SetFont(size, style, face ? face : "")) return;
  // A cleared area must be redrawn whole, even where no text lands.
  Rect drawn = clearFirst ? area : Rect{};
  for (int y = top;; y += size) {
    // The separator is the two characters slash and n, not a newline, hence the cut + 2 below.
    size_t cut = rest.find("/n");
    std::string_view part = rest.substr(0, cut);
    if (line.Render(part, left, y, colorref) && line.BlendOnto(*layer)) {
      TextExtent e = line.Measure(part);
      drawn = drawn.Union(Rect{left, y, left + e.width, y + e.height});
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 2);
  }
  // The drawn area is in image coordinates; the layer's placement moves it to where the layer
  // lies.
  layer->AddDirty(drawn.Offset(layer->Placement().left, layer->Placement().top));
}

}  // namespace sce
