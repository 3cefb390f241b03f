// Skip and auto modes. Skipping shows each message at once and passes it
// without a wait; auto mode ends each wait after a time computed from the
// text (or its voice) instead of a click.
#include "graphics/timer/TaskList.h"
#include "input/Input.h"
#include "input/InputList.h"
#include "message/MessageLayer.h"
#include "message/WaitTimer.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kAutoButton = 1;

bool FirstCommandIs(const CTimer& t, const char* line) {
  const CAction* a = t.ActionAt(0);
  return a && a->kind == 4 && a->text == line;
}

}  // namespace

void CEngine::SetSkip(int on) {
  ReportCall("SetSkip", {on});
  if (!on) {
    SetSysInt("$sys_skip", 0);
    return;
  }
  // Skipping is raised only over read text, or in skip mode.
  if (GetSysInt("$sys_print_isskip") == 0 && GetSysInt("$sys_skipmode") == 0) return;
  SetSysInt("$sys_skip", 1);
  if (msg.waitStatus != wait::kMessage) return;
  // The message on screen: its reveal completes and its wait ends at once.
  for (int i = 0; i < gfx.tasks.Count(); ++i) {
    CTimer* t = gfx.tasks.At(i);
    if (!t) continue;
    if (FirstCommandIs(*t, "ShowLayer(1015,1)")) {
      if (!t->IsSkippable()) continue;
      t->StartNow();
      t->Skip();
    } else if (FirstCommandIs(*t, "$Print_name=0")) {
      t->StartNow();
      t->SetSkippable(1);
      if (auto* wait = dynamic_cast<CWaitTimer*>(t)) wait->DropFirstAction();
      t->Skip();
    }
  }
}

void CEngine::SetAuto(int on) {
  ReportCall("SetAuto", {on});
  const bool shown = IsWindowShown();
  const MessageTasks tasks = FindMessageTasks(*this);
  CTimer* wait = tasks.reveal ? tasks.wait : nullptr;
  if (on) {
    if (shown) SetWindowButton(*this, kAutoButton, widget::kSelected);
    if (wait) {
      wait->Reset();
      wait->SetDuration(GetSysInt("$sys_print_wait"));
      wait->StartNow();
    }
    SetSysInt("$sys_auto", 1);
  } else {
    if (shown) SetWindowButton(*this, kAutoButton, widget::kNormal);
    if (wait && wait->IsSkippable()) wait->SetDuration(-1);
    SetSysInt("$sys_auto", 0);
  }
}

int CEngine::AutoMode() { return GetSysInt("$sys_auto") == 1 ? 1 : 0; }

bool CEngine::Skipping() { return GetSysInt("$sys_skip") != 0 || platform.IsKeyDown(vk::kControl); }

}  // namespace sce
