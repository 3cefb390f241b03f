#pragma once
// The layers of the message window, found by the ids the system variables
// give. A game that does not name them has none: an absent id is no layer,
// never layer 0 (the background).
#include "message/PrintLayout.h"

namespace sce {

class CEngine;
class CLayer;
class CTimer;
class CWaitTimer;

CLayer* FindMessageLayer(CEngine& e);  // $Print_id
// How a message is laid out, from the $Print_ variables; the colour is that of
// read text when read.
PrintParams PrintParamsFromVars(CEngine& e, bool read);
// The layer id a system variable names, or -1 when it is not set.
int LayerIdVar(CEngine& e, const char* name);
// Shows one of the window's buttons (widgets 0..2) in a state, without
// running the actions a player's click on it would.
void SetWindowButton(CEngine& e, int id, int state);

// The tasks of the message on screen, from $sys_print_taskid Y: the reveal
// (Y), the mark's animation (Y + 1) and the wait (Y + 2). Each is null when
// the task with that id is not of its kind, as when a reset left the variable
// behind and other tasks took the ids.
struct MessageTasks {
  CTimer* reveal = nullptr;
  CTimer* mark = nullptr;
  CWaitTimer* wait = nullptr;
};
MessageTasks FindMessageTasks(CEngine& e);

}  // namespace sce
