#include "pages/PageButtons.h"

#include "graphics/combine/DrawMode.h"
#include "input/Input.h"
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

void PlacePageBase(CEngine& e, const char* image) {
  e.pages.MarkBuilt();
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
