// The second title: the heroines whose routes have been finished can be
// started again from here; what else it offers follows the route state.
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "input/Input.h"
#include "input/InputButton.h"
#include "pages/PageButtons.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kEnterMs = 800;
constexpr int kHeroineX[] = {543, 139, 373, 170, 376, 0};
constexpr int kHeroineY[] = {230, 232, 134, 81, 81, 100};
constexpr int kPortraitLayer = 1601;

// For the key "abc" and n = 2 this gives "$abc_clear_2".
std::string ClearFlag(const RouteHeroine& h, int n) { return "$" + h.key + "_clear_" + std::to_string(n); }

std::string Stem(const char* format, int number) {
  char stem[64];
  std::snprintf(stem, sizeof stem, format, number);
  return stem;
}

// Creates a blocking button and attaches its script lines to action 2 in the order given. Returns
// null when no button could be created, so callers that go on to use the result must check it.
CInput* Button(CEngine& e, int type, int layer, int id, const std::string& stem, int x, int y,
               const std::vector<std::string>& lines) {
  CInput* w = e.CreateButton(type, layer, id, stem, x, y, 3, DRAW_MASK);
  if (!w) return nullptr;
  w->blocking = 1;
  for (const std::string& line : lines) w->AddScriptAction(2, line);
  return w;
}

}  // namespace

// Derives the stage from the clear flags, strongest condition first. The designated heroine's
// third clear gives stage 3 at once, then second clears by all heroines give stage 3, and a single
// first clear gives stage 2. Without the full heroine list the answer is the starting state, stage
// 1.
RouteState CEngine::GetRouteState() {
  const ExtrasState& x = pages.extras;
  if (int(x.heroines.size()) != ExtrasState::kHeroines) return {1, 0};
  if (GetSysInt(ClearFlag(x.heroines[size_t(x.designated)], 3)) != 0) return {3, 2};
  bool allSecond = true, anyFirst = false;
  for (const RouteHeroine& h : x.heroines) {
    allSecond = allSecond && GetSysInt(ClearFlag(h, 2)) != 0;
    anyFirst = anyFirst || GetSysInt(ClearFlag(h, 1)) != 0;
  }
  // The second value separates the two ways into stage 3: 2 when the designated heroine's third
  // flag is set, otherwise 1 or 0 depending on $second_start.
  if (allSecond) return {3, GetSysInt("$second_start") == 1 ? 1 : 0};
  if (anyFirst) return {2, 0};
  return {1, 0};
}

// Checks the heroine list before leaving the current page, so a missing configuration leaves the
// screen and the page stack as they were.
void CEngine::SetSecondButton() {
  const ExtrasState& x = pages.extras;
  if (int(x.heroines.size()) != ExtrasState::kHeroines) {
    platform.Diag().Note("SetSecondButton: sce.toml has no [second_title] heroines");
    return;
  }
  LeavePage();
  // The page number stays; a return comes back to the page it was opened from.
  pages.Record(Page(), true);
  // Without push this writes the slot above the new top and leaves the depth alone. Starting at
  // depth 1, the page ends up in slots 1 and 2 with depth 2, so Below() returns it.
  pages.Record(Page(), false);
  const RouteHeroine& designated = x.heroines[size_t(x.designated)];
  // This is the same flag that GetRouteState tests first, so the finale background goes with stage
  // 3.
  const bool finale = GetSysInt(ClearFlag(designated, 3)) != 0;
  LoadLayer(1500, finale ? "./gfb/system/t2_back02.gfb" : "./gfb/system/t2_back01.gfb", 0, 0, 0, 0, nullptr,
            DRAW_NORMAL);

  const int stage = GetRouteState().stage;
  LoadLayer(1501, "./gfb/system/t2_chararea.gfb", 0, 75, 0, 0, nullptr, DRAW_MASK);
  LoadLayer(1600, "./gfb/system/t2_00.gfb", 29, 34, 0, 0, nullptr, DRAW_NORMAL);
  LoadLayer(1601, "./gfb/system/t2_logo.gfb", 536, 425, 0, 0, nullptr, DRAW_MASK);
  if (stage != 3) {
    Button(*this, 0, 1502, 100, Stem("./gfb/system/t2_bt%02d", 1), 283, 17, {"SetPage(7,1)", "PlaySystemVoice(5)"});
    Button(*this, 0, 1505, 101, Stem("./gfb/system/t2_bt%02d", 2), 449, 17, {"SetPage(9,1)", "PlaySystemVoice(7)"});
    Button(*this, 0, 1508, 102, Stem("./gfb/system/t2_bt%02d", 3), 613, 17, {"SetPage(8,1)", "PlaySystemVoice(6)"});
  }
  for (int k = 1; k <= ExtrasState::kHeroines; ++k) {
    const RouteHeroine& h = x.heroines[size_t(k - 1)];
    // Base layers run downwards in steps of three, 1526 for the first heroine and 1523 for the
    // second, so earlier heroines have the higher numbers. The portrait layers count up from 1602
    // instead.
    const int layer = 1526 - 3 * (k - 1);
    const int portrait = kPortraitLayer + k;
    CInput* w = Button(*this, 2, layer, 102 + k, h.stem, kHeroineX[k - 1], kHeroineY[k - 1],
                       {"SetPageConst(2)", "call(" + h.route + ")"});
    if (!w) continue;
    // Action 0 deletes the portrait that action 1 adds, so both lines must name the same layer.
    w->AddScriptAction(0, "Del(" + std::to_string(portrait) + ",DRAW_NORMAL,0)");
    char add[128];
    std::snprintf(add, sizeof add, "AddLayer(%d,./gfb/system/t2_%02d.gfb,29,34,0,0,0,DRAW_NORMAL)", portrait,
                  h.portrait);
    w->AddScriptAction(1, add);
    // A heroine whose first clear flag is not set stays visible but cannot be chosen.
    if (GetSysInt(ClearFlag(h, 1)) == 0 && gfx.screen) {
      CLayer* l[3];
      // The button's pictures lie on three consecutive layers starting at its base layer.
      for (int s = 0; s < 3; ++s) l[s] = gfx.screen->FindLayer(layer + s);
      // It keeps showing its first picture and takes neither the pointer nor clicks.
      static_cast<CInputButton*>(w)->SetLayers(l[2], l[1], nullptr, nullptr, l[0]);
      w->SetState(widget::kDisabled);
    }
  }
  // Only stage 2 offers a start of Main here; stages 1 and 3 put a return button on the same id
  // and layer.
  if (stage == 2)
    Button(*this, 0, 1529, 109, "./gfb/system/t2_one", 11, 466,
           {"PlaySystemVoice(1)", "SetPageConst(2)", "call(Main)"});
  else
    Button(*this, 0, 1529, 109, "./gfb/system/t2_modoru", 11, 466, {"ReturnPage()"});
  if (stage != 3) {
    Button(*this, 0, 1532, 110, Stem("./gfb/system/t2_bt%02d", 4), 63, 537, {"SetPage(5,1)", "PlaySystemVoice(2)"});
    Button(*this, 0, 1535, 111, Stem("./gfb/system/t2_bt%02d", 5), 253, 537, {"SetPage(3,1)", "PlaySystemVoice(3)"});
    // The argument repeats the button's own id, so the two must change together.
    Button(*this, 0, 1538, 112, Stem("./gfb/system/t2_bt%02d", 6), 405, 537, {"IsEndGame(112)", "Dummy"});
  }
  // Comes last so that the transition starts with the background and buttons already placed.
  StartTransition(kEnterMs, DRAW_ALPHA, nullptr, false);
}

}  // namespace sce
