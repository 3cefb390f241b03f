#pragma once
// The system pictures: the message window and its buttons, the choices, the
// map, and every menu page's base picture and buttons, under gfb/system/.
#include <string>
#include <vector>

#include "GameOutput.h"

namespace sce {
class FontService;
}

namespace sce::demo {

// The message window, its name plate, buttons and click-wait mark; the
// Select buttons; the map of SetMap; the title page in both picture sets.
void BuildWindowPictures(GameOutput& out, FontService* fonts);
// Configuration, system menu, backlog, save and load pages.
void BuildMenuPictures(GameOutput& out, FontService* fonts);
// The extras: gallery, recollection, music room, second title.
// musicTitles: the names of the music room's tracks, repeated to fill 24.
void BuildExtrasPictures(GameOutput& out, FontService* fonts, const std::vector<std::string>& musicTitles);

}  // namespace sce::demo
