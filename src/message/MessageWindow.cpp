// The message window: its layer with the frame picture, its three buttons,
// showing and hiding it, and clearing the message.
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "graphics/timer/TaskList.h"
#include "input/Input.h"
#include "input/InputList.h"
#include "message/MessageLayer.h"
#include "message/WaitTimer.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kMarkLayer = 1015;
constexpr int kButtons = 3;  // widgets 0..2: hide the window, auto mode, the system menu
// Layers shown and hidden with the window.
constexpr int kCompanionLayers[] = {1002, 1020};

void SetButtonStates(CEngine& e, int state) {
  for (int id = 0; id < kButtons; ++id) SetWindowButton(e, id, state);
}

}  // namespace

void CEngine::SetupMessageWindow() {
  ReportCall("SetupMessageWindow");
  const char* frame = GetSysString("$Print_bmpname");
  // A game without a frame picture has no message window; its texts are kept
  // (backlog, read flags) but not shown.
  const int id = LayerIdVar(*this, "$Print_id");
  if (!gfx.screen || !frame || !*frame || id < 0) return;
  if (!LoadLayer(id, frame, GetSysInt("$Print_bmpx"), GetSysInt("$Print_bmpy"), 0, 0, nullptr, DRAW_MASK)) return;
  msg.windowShown[0] = msg.windowShown[1] = 1;
  for (int n = 1; n <= kButtons; ++n) {
    char stem[32], line[32];
    std::snprintf(stem, sizeof stem, "./gfb/system/txt_bt%02d", n);
    CInput* b = CreateButton(0, 1000 + 3 * n, n - 1, stem, kWindowButtonsX, 495 + 34 * (n - 1), 3, DRAW_MASK);
    if (!b) continue;
    std::snprintf(line, sizeof line, "TxtBtnProc(%d)", n);
    b->AddScriptAction(widget::kSelected, line);
    b->AddAction(widget::kSelected, 2, n - 1, CInputList::kCmdNormal);
    if (n == 2) {
      // The auto button shows itself pressed while auto mode is on; a click then ends it.
      b->AddScriptAction(5, "SetAuto(0)");
      b->AddAction(5, 2, n - 1, CInputList::kCmdNormal);
    }
  }
  ShowMessageWindow(1, 0);
}

void SetWindowButton(CEngine& e, int id, int state) {
  CInput* b = e.input.list.FindId(id);
  if (!b) return;
  b->SetState(state);
  // The window shows its own state: that runs none of the button's click
  // actions (the auto button pressed by auto mode would switch it on again).
  b->changed = 0;
}

bool CEngine::IsWindowShown() {
  CLayer* layer = FindMessageLayer(*this);
  return layer && layer->IsVisible();
}

void CEngine::ShowMessageWindow(int source, int visible) {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  CLayer* layer = FindMessageLayer(*this);
  if (!layer || screen.TransitionRunning()) return;
  if (source == 0 && msg.windowShown[1] == 0) return;  // the script keeps it hidden
  visible = visible ? 1 : 0;
  msg.windowShown[source ? 1 : 0] = visible;
  layer->SetVisible(visible);
  SetButtonStates(*this, visible ? widget::kNormal : widget::kDisabled);
  if (visible && GetSysInt("$sys_auto") == 1) SetWindowButton(*this, 1, widget::kSelected);
  for (int id : kCompanionLayers) screen.ShowLayer(id, visible);
  SetScopeInt(0, "$save_text", visible);
  if (msg.waitStatus != wait::kMessage) return;
  // A waiting message stops while nobody can read it.
  const MessageTasks tasks = FindMessageTasks(*this);
  CTimer* wait = tasks.wait;
  for (CTimer* t : {tasks.reveal, wait, tasks.mark}) {
    if (!t) continue;
    if (visible)
      t->Resume();
    else
      t->Pause();
  }
  if (wait) wait->SetSkippable(visible);
  // The mark comes back only once the text is complete (its wait runs).
  screen.ShowLayer(kMarkLayer, visible && wait && wait->IsRunning() ? 1 : 0);
}

void CEngine::ToggleWindowByPlayer() {
  ReportCall("ToggleWindowByPlayer");
  ShowMessageWindow(0, IsWindowShown() ? 0 : 1);
}

void CEngine::ShowWindowByPlayer() {
  ReportCall("ShowWindowByPlayer");
  ShowMessageWindow(0, 1);
}

bool CEngine::WindowHiddenByPlayer() { return msg.windowShown[0] == 0 && !IsWindowShown(); }

void CEngine::ClearText() {
  if (msg.joinFlag != 0 || !gfx.screen) return;
  CScreen& screen = *gfx.screen;
  CLayer* layer = FindMessageLayer(*this);
  if (!layer) return;
  // Also while hidden, so that showing the window again shows no old text.
  if (int plate = LayerIdVar(*this, "$Print_namebmpid"); plate >= 0) screen.RemoveLayer(plate);
  if (!gfx.frameLayer || !gfx.frameLayer->Image()) return;
  const int visible = layer->IsVisible();
  layer->Assign(*gfx.frameLayer);
  layer->SetVisible(visible);
  layer->AddDirty(layer->Placement());
}

}  // namespace sce
