// The CG gallery (page 7): twelve thumbnails a page of the event pictures
// seen so far, and the viewer that shows a picture full screen and steps
// through its variants on clicks. What counts as seen is recorded by
// MarkSeen in the system table, so it lasts across games and runs.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "input/WidgetCommands.h"
#include "pages/CgViewerTimer.h"
#include "pages/PageButtons.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// The thumbnail of place k takes widget id 106 + k and the layers from 1520 + 5k, so place 11
// starts at layer 1575 and the grid ends below the viewer's layers at 1620.
constexpr int kFirstThumbId = 106;
constexpr int kFirstThumbLayer = 1520;
constexpr int kLayersPerSlot = 5;
// These ids must stay consecutive and in this order: the loops that clear the viewer run from the
// first to the last, and overlay image i is loaded into kOverlay1 + i.
constexpr int kPicture = 1620, kOverlay1 = 1621, kOverlay2 = 1622, kViewerTop = 1623;
// $sys_cgdiff holds the variant position and the picture size in one number: 3 is the variant at
// position 3, 23 the same position among the small ones. Positions must therefore stay below 20.
constexpr int kSmallOffset = 20;
constexpr int kScrollMs = 8000;
constexpr int kShowMs = 500, kCloseMs = 750;
constexpr size_t kMaxFlagName = 63;
constexpr const char* kEventDir = "./gfb/ev/";

PageButton Button(int layer, int id, int number, int x, int y, bool springBack) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "./gfb/system/cg_%02d", number);
  return PageButton{0, layer, id, stem, x, y, DRAW_NORMAL, springBack};
}

// Each layer is looked up by id just before it is removed, because a removal can shift the indexes
// of the others.
void RemoveViewerLayers(CEngine& e) {
  if (!e.gfx.screen) return;
  for (int id = kPicture; id <= kViewerTop; ++id) {
    int i = e.gfx.screen->IndexOf(id);
    if (i >= 0) e.gfx.screen->RemoveLayerAt(i);
  }
}

}  // namespace

// The flag is the path from the slot's prefix onwards, so with a prefix "abc1" the image
// "./gfb/ev/abc12.gfb" sets "abc12.gfb". FindCgVariant later searches for these names. The first
// matching prefix wins, and a picture that matches none leaves no trace.
void CEngine::MarkSeen(const char* image) {
  if (!image) return;
  const std::string path = image;
  if (path.find("/ev/") == std::string::npos) return;
  for (const std::string& prefix : pages.extras.slots) {
    size_t at = path.find(prefix);
    if (at == std::string::npos) continue;
    SetSysVar(path.substr(at, kMaxFlagName), "1");
    return;
  }
}

// The base picture goes first, since it freezes the running tasks and sets the lowest layer drawn.
// The thumbnails come last, through SetCGPage, which can also replace them later without touching
// the six fixed buttons.
void CEngine::BuildCgPage() {
  SetSysVar("$sys_cgno", "0");
  SetSysVar("$sys_cgdiff", "0");
  PlacePageBase(*this, "./gfb/system/cg_base.gfb");
  AddPageButton(*this, Button(1501, 100, 1, 397, 21, false), {"SetPage(8,0)"});
  AddPageButton(*this, Button(1504, 101, 2, 527, 21, false), {"SetPage(9,0)"});
  // Button 100 must exist by now: the base is the index of that widget, and would fall back to 0
  // if it were absent.
  SetPageInputBase(*this, 100);
  AddPageButton(*this, Button(1507, 102, 15, 80, 450, true), {"SetCGPage(0,-1)"});
  AddPageButton(*this, Button(1510, 103, 16, 160, 450, true), {"SetCGPage(0,1)"});
  AddPageButton(*this, Button(1513, 104, 17, 50, 500, true), {"ReturnPage()"});
  SetCGPage(GetSysInt("$sys_cgpage"), 0);
  // CallOmakePage reads this to reopen the extras at the page visited last.
  SetSysVar("$sys_saveomakepage", "7");
}

// A step other than 0 overrides the number and wraps at both ends: with last = 3, a step of 1 from
// page 3 shows page 0, and -1 from page 0 shows page 3. A step of 0 shows the number itself.
void CEngine::SetCGPage(int number, int step) {
  const ExtrasState& x = pages.extras;
  const int last = x.LastCgPage();
  int current = GetSysInt("$sys_cgpage");
  if (current < 0 || current > last) current = 0;
  // Only the steps make page numbers in the game; any other number beyond
  // the table shows the first page.
  int shown = number < 0 || number > last ? 0 : number;
  if (step > 0) shown = current >= last ? 0 : current + 1;
  if (step < 0) shown = current <= 0 ? last : current - 1;
  SetSysVar("$sys_cgpage", std::to_string(shown));
  SetSysVar("$sys_cgno", "0");
  SetSysVar("$sys_cgdiff", "0");
  // The new thumbnails reuse the same widget ids and layers, so the old ones have to go first.
  std::vector<int> ids;
  for (int k = 0; k < ExtrasState::kPerPage; ++k) ids.push_back(kFirstThumbId + k);
  DeleteInputs(input.list, gfx.screen.get(), ids);

  for (int k = 0; k < ExtrasState::kPerPage; ++k) {
    // Place 5 of page 2 is slot 2 * 12 + 5 = 29. The last page may be partly filled, and the loop
    // ends at the first slot beyond the table.
    const int slot = shown * ExtrasState::kPerPage + k;
    if (slot >= int(x.slots.size())) break;
    const bool small = x.small[size_t(slot)];
    const int layer = kFirstThumbLayer + kLayersPerSlot * k;
    int position = 0;
    std::string name;
    // Searching from position 0 finds the first variant seen. A result of 0 means that none has
    // been, and the slot gets a disabled button.
    int show = FindCgVariant(slot, position, name, small);
    if (show == 0) {
      char locked[64];
      // The locked picture goes by the place in the grid, not by the slot: place 0 shows
      // cg_0305.gfb and place 11 cg_1405.gfb on every page.
      std::snprintf(locked, sizeof locked, "./gfb/system/cg_%02d05.gfb", k + 3);
      AddLockedButton(*this, layer, kFirstThumbId + k, "./gfb/system/cg_01", GridX(k), GridY(k), locked);
      continue;
    }
    const std::string stem = "./gfb/system/" + x.slots[size_t(slot)] + (small ? "s" : "");
    const std::string n = std::to_string(slot);
    // The viewer counts on from the variant it shows first, which for a fixed
    // list is the first seen entry and need not be the list's first.
    const std::string diff = std::to_string(position + (small ? kSmallOffset : 0));
    PageButton b{0, layer, kFirstThumbId + k, stem, GridX(k), GridY(k), DRAW_NORMAL, true};
    // The slot and the position are stored before the picture opens, because ReturnCG reads both
    // to find the variant that follows.
    AddPageButton(*this, b,
                  {"SetSysParam($sys_cgno," + n + ")", "SetSysParam($sys_cgsw," + n + ")",
                   "SetSysParam($sys_cgdiff," + diff + ")",
                   "ShowCG(" + std::string(kEventDir) + name + "," + std::to_string(show) + ")"});
  }
}

// Returns the show number of the variant found, or 0 when there is none, in which case position
// and name are left as they were. In a fixed list position is an index and moves forward over
// unseen entries; otherwise it counts the matching flags and stays unchanged.
int CEngine::FindCgVariant(int slot, int& position, std::string& name, bool small) {
  const ExtrasState& x = pages.extras;
  if (slot < 0 || slot >= int(x.slots.size()) || position < 0) return 0;
  const std::string& prefix = x.slots[size_t(slot)];
  auto fixed = x.fixed.find(prefix);
  if (fixed != x.fixed.end()) {
    // A fixed list answers alone: its end is the end of the variants.
    const std::vector<CgFixedEntry>& list = fixed->second;
    for (int i = position; i < int(list.size()); ++i) {
      if (!GetSysString(list[size_t(i)].file)) continue;
      name = list[size_t(i)].file;
      position = i;
      return list[size_t(i)].show;
    }
    return 0;
  }
  // The search matches the prefix anywhere in a flag's name, so names that do not begin with the
  // prefix's first three characters are dropped here.
  const std::string family = prefix.substr(0, 3);
  int kept = 0;
  for (int i = 0;; ++i) {
    const char* found = FindSysContaining(prefix, i);
    if (!found) return 0;
    std::string flag = found;
    if (flag.compare(0, family.size(), family) != 0) continue;
    if ((flag.find("s.gfb") != std::string::npos) != small) continue;
    // Only flags that passed both filters are counted. With position 1 and the flags small, large,
    // large, a search for large pictures skips the first, counts the second as 0 and returns the
    // third.
    if (kept++ == position) {
      name = flag;
      return 1;
    }
  }
}

// Shows one variant and leaves behind a wait task whose command is ReturnCG, so each click leads
// to the next variant or to the end of the viewer. It is called both from a thumbnail and from
// ReturnCG, and so may find an earlier variant's layers in place.
void CEngine::ShowCG(const char* path, int showNumber) {
  if (!path || !gfx.screen) return;
  CScreen& screen = *gfx.screen;
  const ExtrasState& x = pages.extras;
  const std::string p = path;
  // The variant before this one may have had overlays of its own.
  for (int id = kOverlay1; id <= kViewerTop; ++id)
    if (int i = screen.IndexOf(id); i >= 0) screen.RemoveLayerAt(i);

  auto scroll = std::find_if(x.scrolls.begin(), x.scrolls.end(),
                             [&](const CgScroll& s) { return p.find(s.name) != std::string::npos; });
  // The ids are fixed before the tasks are added, so that the move timers can name the wait. With
  // a scroll, the two timers take firstTask and firstTask + 1 and the wait firstTask + 2; without
  // one, the wait takes firstTask.
  const int firstTask = gfx.tasks.NextId();
  int waitId = firstTask;
  bool scrolling = false;
  if (scroll != x.scrolls.end()) {
    LoadLayer(kPicture, path, scroll->fromX, scroll->fromY, 0, 0, nullptr, DRAW_NORMAL);
    waitId = firstTask + 2;
    const int params[2] = {scroll->toX, scroll->toY};
    CLayer* layer = screen.FindLayer(kPicture);
    bool moving = false;
    CLayerCombine* move =
        layer ? screen.SetCombine(&screen.Composition(), layer, params, kScrollMs, DRAW_MOVE, false) : nullptr;
    for (int i = 0; move && i < 2; ++i) {
      std::shared_ptr<CTimer> t = move->Timer(i);
      if (!t) continue;
      t->SetId(firstTask + i);
      t->SetBlocking(1);
      t->SetSkippable(1);
      // Only a timer that moves the picture hands on to the wait when it ends.
      if (t->StartValue() != t->EndValue()) {
        t->AddAction(1, waitId, task::kRestart);
        moving = true;
      }
      t->StartNow();
      gfx.tasks.Add(std::move(t));
    }
    // If neither coordinate changes, no timer will restart the wait, so it has to start at once
    // like that of a still picture.
    scrolling = moving;
  } else {
    LoadLayer(kPicture, path, 0, 0, 0, 0, nullptr, DRAW_NORMAL);
  }
  // Drawing starts at the picture, which leaves out the gallery below it. If the picture failed to
  // load, the start lies past the last layer.
  const int index = screen.IndexOf(kPicture);
  screen.SetStartIndex(index < 0 ? screen.LayerCount() : index);
  // With the base past the last widget, the gallery's buttons are out of play until ReturnCG sets
  // it back to button 100.
  input.list.base = input.list.Count();

  auto overlay = x.overlays.find(showNumber);
  if (overlay != x.overlays.end()) {
    const CgOverlay& o = overlay->second;
    for (size_t i = 0; i < o.images.size(); ++i)
      LoadLayer(kOverlay1 + int(i), o.images[i].c_str(), 0, 0, 0, 0, nullptr, DRAW_MASK);
    if (!o.animePrefix.empty())
      AddAnimeLayer(kOverlay1, o.animePrefix.c_str(), o.animeX, o.animeY, o.animeFrames.c_str());
  }

  auto wait = std::make_shared<CgViewerTimer>(platform);
  wait->Init(waitId, 0, 1);
  wait->SetBlocking(1);
  wait->SetSkippable(1);
  wait->AddCommand("ReturnCG()");
  // The wait releases itself when it ends; the next variant's ShowCG makes a new one under a new
  // id.
  wait->AddAction(1, waitId, task::kRelease);
  if (!scrolling) wait->StartNow();
  gfx.tasks.Add(wait);

  StartTransition(kShowMs, DRAW_UTRANS, "./gfb/bg/rect03.gfb", false);
  // CloseCgViewerTask finds the wait by this id if the page is left while a picture is shown.
  SetSysVar("$sys_cgtask", std::to_string(waitId));
}

// Goes on to the next seen variant of the same size, or closes the viewer when none is left or
// cgClickPending is set. A $sys_cgdiff of 21 means small position 1, so the search starts at small
// position 2.
void CEngine::ReturnCG() {
  ExtrasState& x = pages.extras;
  int diff = GetSysInt("$sys_cgdiff");
  const bool small = diff >= kSmallOffset;
  int position = (small ? diff - kSmallOffset : diff) + 1;
  std::string name;
  int show = FindCgVariant(GetSysInt("$sys_cgno"), position, name, small);
  if (show != 0 && !x.cgClickPending) {
    // The position found is stored, not the one asked for, since a fixed list may have skipped
    // unseen entries.
    SetSysVar("$sys_cgdiff", std::to_string(position + (small ? kSmallOffset : 0)));
    ShowCG((kEventDir + name).c_str(), show);
    return;
  }
  x.cgClickPending = false;
  SetSysVar("$sys_cgname", "0");
  SetSysVar("$sys_cgdiff", "0");
  // Undoes what ShowCG set: drawing starts again at the page's base picture, layer 1500, and input
  // at button 100.
  if (gfx.screen) {
    int base = gfx.screen->IndexOf(1500);
    gfx.screen->SetStartIndex(base < 0 ? 0 : base);
  }
  SetPageInputBase(*this, 100);
  RemoveViewerLayers(*this);
  StartTransition(kCloseMs, DRAW_UTRANS, "./gfb/bg/rect02.gfb", false);
  SetSysVar("$sys_cgtask", "-1");
}

// LeavePage calls this for every page, so it must do nothing when no viewer is open, which -1
// stands for.
void CEngine::CloseCgViewerTask() {
  int id = GetSysInt("$sys_cgtask");
  if (id == -1) return;
  // The viewer's wait ends only by a click; left behind it would hold the script.
  if (int i = gfx.tasks.IndexOf(id); i >= 0) gfx.tasks.RemoveAt(i);
  pages.extras.cgClickPending = false;
  SetSysVar("$sys_cgtask", "-1");
}

}  // namespace sce
