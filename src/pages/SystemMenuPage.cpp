// The system menu page (page 11): rows of buttons to the other menu pages, back
// to the game with a request, the font dialog, and return, title or quit. What
// it offers depends on where it was opened from.
#include <string>

#include "graphics/combine/DrawMode.h"
#include "pages/PageButtons.h"
#include "shell/Engine.h"

namespace sce {

namespace {
PageButton Button(int layer, int id, const char* stem, int x, int y) {
  return PageButton{0, layer, id, std::string("./gfb/system/") + stem, x, y, DRAW_NORMAL, true};
}
}  // namespace

void CEngine::BuildSystemMenuPage() {
  PlacePageBase(*this, "./gfb/system/sho_base.gfb");
  bool replay = GetScopeVar(0, "$call_system") == "1";
  bool fromTitle = !replay && PageBelow() == page::kTitle;
  bool fromGame = !replay && !fromTitle;

  AddPageButton(*this, Button(1501, 100, "sho_01", 392, 96), {"SetPage(3,0)"});
  if (fromGame) {
    AddPageButton(*this, Button(1504, 101, "sho_02", 512, 96), {"SetPage(4,0)"});
    AddPageButton(*this, Button(1507, 102, "sho_03", 632, 96), {"SetPage(5,0)"});
    SetSysVar("$sys_savepage", "11");
  } else if (fromTitle) {
    // No save from the title: the load button takes the save button's place in the ids.
    AddPageButton(*this, Button(1504, 101, "sho_03", 632, 96), {"SetPage(5,0)"});
  }
  SetPageInputBase(*this, 100);

  if (fromGame) {
    AddPageButton(*this, Button(1700, 170, "sho_70", 56, 496), {"SetSysParam($conf_back,1)", "ReturnPage()"});
    AddPageButton(*this, Button(1703, 171, "sho_71", 184, 496), {"SetSysParam($conf_text,1)", "ReturnPage()"});
  }
  AddPageButton(*this, Button(1706, 172, "sho_72", 376, 496), {"FontChangeDialog()"});

  AddPageButton(*this, Button(1712, 174, "con_74", 376, 552), {"ReturnPage()"});
  AddPageButton(*this, Button(1715, 175, "con_75", 512, 552), {"IsTitleReturn(175)"});
  AddPageButton(*this, Button(1718, 176, "con_76", 648, 552), {"IsEndGame(176)"});
}

}  // namespace sce
