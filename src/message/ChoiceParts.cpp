/*
 * Builds the two halves of closing a choice: a task that ends it, and the click actions that start
 * that task. The task comes first, because the click needs its id.
 */
#include "message/ChoiceParts.h"

#include <memory>
#include <string>

#include "graphics/timer/Timer.h"
#include "input/Input.h"
#include "input/InputList.h"
#include "shell/Engine.h"

namespace sce {

int AddChoiceEndTask(CEngine& e, int duration) {
  int id = e.gfx.tasks.NextId();
  auto t = std::make_shared<CTimer>(e.platform);
  t->Init(id, 0, 1);
  t->SetDuration(duration);
  t->SetBlocking(1);
  t->SetSkippable(1);
  t->AddCommand("EndSelect");
  // The task's last action names its own id, so it releases itself once it has run.
  t->AddAction(1, id, task::kRelease);
  e.gfx.tasks.Add(std::move(t));
  return id;
}

void AddChoiceClick(CInput& button, const char* target, int k, int firstId, int count, int endTask) {
  if (target && *target) button.AddScriptAction(widget::kSelected, std::string(target) + "=" + std::to_string(k));
  // With firstId 10 and count 3, button 11 disables 10 and 12.
  for (int other = firstId; other < firstId + count; ++other)
    if (other != button.id) button.AddAction(widget::kSelected, 2, other, CInputList::kCmdDisable);
  button.AddScriptAction(widget::kSelected, "PlaySound(9,./ogg/se/qsave.ogg,0,0)");
  button.AddAction(widget::kSelected, 1, endTask, task::kRestart);
}

}  // namespace sce
