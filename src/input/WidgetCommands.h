#pragma once
// What the widget commands of the script language do to the input list, apart
// from reading their arguments (InputCommands.cpp).
#include <vector>

namespace sce {

class CInputList;
class CScreen;

// DeleteInput: for each id in order, stop at the first id that no widget has;
// skip widgets already removed; remove the others' layers and release them.
void DeleteInputs(CInputList& list, CScreen* screen, const std::vector<int>& ids);
// UnHook: every widget with an id above 2 (the message window's buttons stay).
void UnHookInputs(CInputList& list, CScreen* screen);
// Removes the layers of every widget with an id of at least firstId that is
// not yet removed, and releases it (UnHook; a page closing uses 100).
void ReleaseWidgetsFrom(CInputList& list, CScreen* screen, int firstId);
// Releases a widget after removing its layers from the screen.
void RemoveWidgetAndLayers(CInputList& list, CScreen* screen, int index);
// SetBtnStatus / SetBtnStatus2 (quiet: the new state's actions do not run).
// Ids from first up to end - 1, except `except`, existing and not disabled.
void SetButtonStatus(CInputList& list, int state, int except, int first, int end, bool quiet);
// MoveBar: resets the button (if any) and moves the bar by steps of value,
// clamped to 0..maximum.
void MoveBar(CInputList& list, int buttonId, int barId, int steps);

}  // namespace sce
