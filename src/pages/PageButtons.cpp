/*
 * Builds the parts that menu pages share: picture buttons, disabled buttons, grid coordinates and
 * the base that sets a page apart from the scene below. A page places its base first, then its
 * buttons, and sets the input base once its first button exists. Both kinds of button are set
 * blocking, and a null from the factory is passed on to the caller.
 */
#include "pages/PageButtons.h"

#include "graphics/combine/DrawMode.h"
#include "input/Input.h"
#include "input/InputButton.h"
#include "input/InputList.h"
#include "shell/Engine.h"

namespace sce {

namespace {
constexpr int kBaseLayer = 1500;
constexpr int kClickList = 2;  // entering the selected state is the click
constexpr int kStates = 3;     // normal, under the mouse, pressed
}  // namespace

CInput* AddPageButton(CEngine& e, const PageButton& b, const std::vector<std::string>& clickLines) {
  CInput* w = e.CreateButton(b.type, b.firstLayer, b.id, b.stem, b.x, b.y, kStates, b.drawMode);
  if (!w) return nullptr;
  w->blocking = 1;
  for (const std::string& line : clickLines) w->AddScriptAction(kClickList, line);
  if (b.springBack) w->AddAction(kClickList, 2, b.id, CInputList::kCmdNormal);
  return w;
}

CInput* AddLockedButton(CEngine& e, int firstLayer, int id, const std::string& stem, int x, int y,
                        const std::string& locked) {
  CInput* w = e.CreateButton(0, firstLayer, id, stem, x, y, kStates, DRAW_NORMAL);
  if (!w) return nullptr;
  // The locked picture takes a fourth layer, so callers must leave four layers free from
  // firstLayer.
  e.LoadLayer(firstLayer + kStates, locked.c_str(), x, y, 0, 0, nullptr, DRAW_NORMAL);
  if (e.gfx.screen) {
    CLayer* l[kStates + 1];
    for (int s = 0; s <= kStates; ++s) l[s] = e.gfx.screen->FindLayer(firstLayer + s);
    // The cast relies on type 0, passed above, making a CInputButton.
    static_cast<CInputButton*>(w)->SetLayers(l[0], l[1], l[2], nullptr, l[kStates]);
  }
  w->blocking = 1;
  w->SetState(widget::kDisabled);
  return w;
}

// Out of range values still give a valid column: -1 wraps to 2, x 611.
int GridX(int k) {
  static constexpr int kX[] = {290, 451, 611};
  return kX[((k % 3) + 3) % 3];
}

// Place 7 is in row 2, y 328; rows outside the grid are clamped to its edge.
int GridY(int k) {
  static constexpr int kY[] = {88, 208, 328, 448};
  int row = k / 3;
  return kY[row < 0 ? 0 : (row > 3 ? 3 : row)];
}

void PlacePageBase(CEngine& e, const char* image) {
  e.pages.MarkBuilt();
  // Only tasks that exist now are paused; those the page adds later get higher ids and run.
  e.gfx.tasks.PauseUpTo(e.gfx.tasks.NextId() - 1);
  e.LoadLayer(kBaseLayer, image, 0, 0, 0, 0, nullptr, DRAW_NORMAL);
  if (!e.gfx.screen) return;
  int index = e.gfx.screen->IndexOf(kBaseLayer);
  // Without its picture the page still freezes the scene at its place in the order.
  if (index < 0) index = e.gfx.screen->LayerCount();
  e.gfx.screen->SetStartIndex(index);
}

void SetPageInputBase(CEngine& e, int firstId) {
  int index = e.input.list.IndexOfId(firstId);
  e.input.list.base = index < 0 ? 0 : index;
}

}  // namespace sce
