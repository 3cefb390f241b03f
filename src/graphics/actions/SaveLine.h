#pragma once
// Editing the stored command line of a layer ("$save_layer" + id, an AddLayer
// line) when an action moves or resizes the layer, so that a saved game
// recreates it in its new state.
#include <string>

namespace sce {

// The line with the texts between its second and fourth comma (the x and y
// arguments) replaced by "x,y". A line with fewer than four commas is
// returned unchanged.
std::string ReplaceLinePosition(const std::string& line, int x, int y);

// Position of the picture-size marker: the first of "/ws_", "/wm_", "/wl_"
// found, searched in that order; npos when there is none.
size_t FindSizeMarker(const std::string& line);

// Half the growth of a side of length w zoomed to e percent, with the
// single-precision factor 0.01 the zoom effects use: (trunc(e * 0.01 * w) - w) >> 1.
int ZoomHalfGrowth(int e, int w);

}  // namespace sce
