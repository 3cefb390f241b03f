// The engine's side of the input widgets: what the window feeds in, the
// per-frame dispatch, the button factory and the message window's buttons.
#include <cstdio>

#include "graphics/screen/Screen.h"
#include "graphics/timer/TaskList.h"
#include "input/InputBar.h"
#include "input/InputButton.h"
#include "input/LayerLink.h"
#include "shell/Engine.h"

namespace sce {

void CEngine::InputReset() {
  input.list.Clear();
  // Tasks' end actions that address widgets.
  gfx.widgetAction = [this](const CAction& a) { input.list.HandleAction(a); };
}

void CEngine::InputMouseMove(int x, int y) { input.list.MouseMove(x, y); }

void CEngine::InputClick(int x, int y) { input.list.Click(x, y); }

bool CEngine::InputKey(int key) {
  input.list.Key(key);
  return true;
}

int CEngine::InputPointerX() { return input.list.pointer.x; }
int CEngine::InputPointerY() { return input.list.pointer.y; }

void CEngine::InputForgetPointer() {
  input.list.pointer = InputPoint{};
  input.list.focusIndex = -1;
}

void CEngine::InputResetClick() { input.list.click = InputPoint{}; }

bool CEngine::InputHasClick() { return input.list.HasClick(); }

bool CEngine::InputUpdate() {
  CInputList& list = input.list;
  if (!gfx.widgetAction) gfx.widgetAction = [this](const CAction& a) { input.list.HandleAction(a); };
  // Bars read the held button while dragging: the real mouse, or the headless
  // input script's down/up.
  list.leftDown = platform.IsKeyDown(vk::kLButton);
  list.Process();
  // A click nobody took lets the skippable tasks jump to their end.
  if (list.HasClick()) {
    gfx.tasks.SkipFrom();
    list.click = InputPoint{};
  }
  int blocking = list.DispatchActions([this](const CAction& a) {
    if (a.kind == 1)
      gfx.tasks.ApplyAction(a);
    else if (a.kind == 4)
      QueueLine(a.text);
  });
  return blocking != 0;
}

CInput* CEngine::CreateButton(int type, int firstLayer, int id, const std::string& stem, int x, int y, int imageCount,
                              int drawMode) {
  CScreen* screen = gfx.screen.get();
  CLayer* layers[CInputButton::kStates] = {};
  int count = imageCount < 0 ? 0 : (imageCount > CInputButton::kStates ? CInputButton::kStates : imageCount);
  for (int k = 1; k <= count; ++k) {
    char name[300];
    std::snprintf(name, sizeof name, "%s%02d.gfb", stem.c_str(), k);
    int layerId = firstLayer + k - 1;
    if (!LoadLayer(layerId, name, x, y, 0, 0, "0", drawMode)) continue;
    CLayer* l = layerlink::Find(screen, layerId);
    layerlink::HideQuietly(l);
    layers[k - 1] = l;
  }
  layerlink::Show(layers[0]);
  std::unique_ptr<CInputButton> w;
  if (type == 1)
    w = std::make_unique<CInputToggleButton>(screen);
  else if (type == 2)
    w = std::make_unique<CInputARGBButton>(screen);
  else
    w = std::make_unique<CInputButton>(screen);
  w->id = id;
  w->SetLayers(layers[0], layers[1], layers[2], layers[3], layers[4]);
  w->SetState(widget::kNormal);
  return input.list.Insert(std::move(w));
}

void CEngine::TxtBtnProc(int n) {
  // The window's buttons act only while a message or a choice waits.
  if (WaitStatus() == wait::kNone || n < 1 || n > 3) return;
  // The message window's buttons are the first three widgets of the list.
  if (CInput* button = input.list.At(n - 1)) button->SetState(widget::kNormal);
  switch (n) {
    case 1:
      ShowMessageWindow(0, 0);
      break;
    case 2:
      SetAuto(1);
      break;
    case 3:
      SetSysVar("$sys_savepage", "3");
      OpenSystemPage();
      break;
  }
}

}  // namespace sce
