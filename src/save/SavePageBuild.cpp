// Building the save page (4) and the load page (5): base picture, tabs, the
// ten slot buttons of the slot page shown, the slot page buttons, the bottom
// buttons, the clock (save page), the preview and the information area.
#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "graphics/text/LayerCombineAnime.h"
#include "graphics/timer/Timer.h"
#include "input/InputList.h"
#include "pages/PageButtons.h"
#include "save/SaveFormat.h"
#include "save/SavePages.h"
#include "shell/Engine.h"

namespace sce {
namespace {

using namespace savepage;

PageButton Button(int layer, int id, const std::string& stem, int x, int y) {
  return PageButton{0, layer, id, "./gfb/system/" + stem, x, y, DRAW_NORMAL, true};
}

std::string Numbered(const char* format, int n) {
  // Text beyond 63 characters is cut off, not written past the buffer.
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

}  // namespace

// Builds the page in an order that later steps rely on: SetSavePage creates the slot buttons
// before the slot page buttons and the preview exist, so the state of those two is set here
// afterwards.
void CEngine::BuildSaveOrLoadPage(bool savePage) {
  if (savePage && GetSysInt("$sys_simapan") == 1)
    LoadLayer(kModeIconLayer, "./gfb/system/sav_icon.gfb", 677, 354, 0, 0, nullptr, DRAW_MASK);
  PlacePageBase(*this, savePage ? "./gfb/system/sav_base.gfb" : "./gfb/system/loa_base.gfb");

  if (savePage) {
    SetSysVar("$sys_savepage", "4");
    AddPageButton(*this, Button(1501, kFirstTab, "sav_01", 392, 96), {"SetPage(3,0)"});
    AddPageButton(*this, Button(1504, kFirstTab + 1, "sav_02", 632, 96), {"SetPage(5,0)"});
  } else if (PageBelow() == page::kTitle) {
    // Opened from the title, the load page gets no tab to the save page, and $sys_savepage keeps
    // its earlier value.
    AddPageButton(*this, Button(1501, kFirstTab, "loa_01", 392, 96), {"SetPage(3,0)"});
  } else {
    SetSysVar("$sys_savepage", "5");
    AddPageButton(*this, Button(1501, kFirstTab, "loa_01", 392, 96), {"SetPage(3,0)"});
    AddPageButton(*this, Button(1504, kFirstTab + 1, "loa_02", 512, 96), {"SetPage(4,0)"});
  }
  SetPageInputBase(*this, kFirstTab);

  // MoveSaveButton stores a first slot of up to 92 in the same variable, so the value may be too
  // large for a slot page: 75 becomes 9.
  const int shown = std::clamp(GetSysInt("$sys_topsaveno"), 0, kSlotsPerPage - 1);
  SetSavePage(shown, savePage, true);

  const char* stem = savePage ? "sav_%02d" : "loa_%02d";
  const char* click = savePage ? "SetSavePage(%d,1,0)" : "SetSavePage(%d,0,0)";
  for (int k = 0; k < kSlotsPerPage; ++k) {
    // For k = 3 on the save page: layer 1548, widget 115, picture sav_17, x 276, and a click runs
    // "SetSavePage(3,1,0)", whose last 0 keeps the slot buttons and only refills them.
    CInput* b =
        AddPageButton(*this,
                      PageButton{0, kFirstPageButtonLayer + 3 * k, kFirstPageButton + k,
                                 "./gfb/system/" + Numbered(stem, k + 14), 84 + 64 * k, 493, DRAW_NORMAL, false},
                      {Numbered(click, k)});
    // The marking loop at the end of SetSavePage ran before these buttons were added, so the
    // current one is marked here.
    if (b && k == shown) b->SetState(2);
  }

  AddPageButton(*this, Button(1569, 122, "con_74", 376, 552), {"ReturnPage()"});
  AddPageButton(*this, Button(1572, 123, "con_75", 512, 552), {"IsTitleReturn(175)"});
  AddPageButton(*this, Button(1575, 124, "con_76", 648, 552), {"IsEndGame(176)"});

  if (savePage) PlaceSaveClock();

  // The preview: the game as it was when the menu opened (hidden on the load page).
  if (gfx.screen) {
    auto preview = std::make_unique<CLayer>();
    if (preview->CreateBlank(kThumbWidth, kThumbHeight)) {
      preview->MoveTo(kPreviewX, kPreviewY);
      if (gfx.thumbnail && preview->Image()) gfx.thumbnail->CopyPixelsTo(*preview->Image());
      // SetSavePage tried to hide the preview before this layer was added, so the load page has to
      // hide it again.
      preview->SetVisible(savePage ? 1 : 0);
      gfx.screen->AddLayer(kPreviewLayer, std::move(preview));
    }
  }

  if (savePage) {
    // SaveButton sets $save_scene only when a comment was typed. Clearing it here keeps an older
    // text out of a save made without one.
    SetScopeVar(0, "$save_scene", "");
    ShowSlotInformation(GetScopeVar(0, "$save_gametime"), "", "");
  } else {
    ShowSlotInformation(" ", " ", " ");
  }
  // Slot -1 is no slot, so SetLoadStrings falls back to the page's resting display.
  input.list.AddLeaveAction("SetLoadStrings(-1)");
}

// Places the clock picture and ticks it with a timer that restarts itself. Without a screen, a
// picture or a timer it stops early and the page goes on without a running clock.
void CEngine::PlaceSaveClock() {
  if (!gfx.screen || !LoadLayer(kClockLayer, "./gfb/system/sav_time01.gfb", 492, 404, 0, 0, nullptr, DRAW_NORMAL))
    return;
  CScreen& screen = *gfx.screen;
  CLayer* clock = screen.FindLayer(kClockLayer);
  // The cast gives null when no clock combine was made, which the next check catches.
  auto* anime = dynamic_cast<CLayerCombineAnimeClock*>(
      screen.SetCombine(&screen.Composition(), clock, nullptr, 1, DRAW_CLOCK, false));
  if (!anime || anime->TimerCount() == 0) return;
  // One duration per picture; the array length must match the count of 2 passed to SetParam.
  const int durations[2] = {500, 500};
  // The clock shows the local date and time; the tick base and offset go unused.
  anime->SetParam(-1, "./gfb/system/sav_time", 2, durations, false, 0, 0xFFFFFF, uint32_t(GetSysInt("$sys_starttime")),
                  uint32_t(GetSysInt("$sys_alltime")));
  std::shared_ptr<CTimer> timer = anime->Timer(0);
  // The id must be set before the action below, which stores it to name this same timer as the one
  // to restart.
  timer->SetId(gfx.tasks.NextId());
  timer->AddAction(1, timer->Id(), task::kRestart);
  gfx.tasks.Add(timer);
  timer->StartNow();
}

}  // namespace sce
