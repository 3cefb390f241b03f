/*
 * Resolves ids held in system variables to the message layer and the running message's tasks,
 * giving -1 or null when nothing matches.
 */
#include "message/MessageLayer.h"

#include <cstring>

#include "message/WaitTimer.h"
#include "shell/Engine.h"

namespace sce {

int LayerIdVar(CEngine& e, const char* name) {
  const char* v = e.GetSysString(name);
  return v && *v ? e.GetSysInt(name) : -1;
}

CLayer* FindMessageLayer(CEngine& e) {
  const int id = LayerIdVar(e, "$Print_id");
  return id >= 0 && e.gfx.screen ? e.gfx.screen->FindLayer(id) : nullptr;
}

MessageTasks FindMessageTasks(CEngine& e) {
  MessageTasks t;
  const int id = LayerIdVar(e, "$sys_print_taskid");
  if (id < 0) return t;
  CTaskList& tasks = e.gfx.tasks;
  if (CTimer* reveal = tasks.Find(id)) {
    // This must match, character for character, the first command PrintText adds to its reveal
    // timer; changing it there alone leaves reveal null.
    const CAction* first = reveal->ActionAt(0);
    if (first && first->kind == 4 && first->text == "ShowLayer(1015,1)") t.reveal = reveal;
  }
  t.mark = dynamic_cast<CVariableTimer*>(tasks.Find(id + 1));
  t.wait = dynamic_cast<CWaitTimer*>(tasks.Find(id + 2));
  return t;
}

}  // namespace sce
