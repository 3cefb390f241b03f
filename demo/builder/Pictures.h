#pragma once
// The sample game's pictures, painted procedurally.
#include <string>

#include "GameOutput.h"

namespace sce {
class FontService;
}

namespace sce::demo {

// Backgrounds (800 x 600), the two characters in three sizes with alpha, a
// rule image for wipes, an animated star, the title page's base and its
// buttons in three states. Text (title, button labels) needs fonts; without
// them (fonts null) the pictures are made without lettering.
void BuildPictures(GameOutput& out, FontService* fonts);

}  // namespace sce::demo
