#pragma once
// The script commands that address input widgets.

namespace sce {

class CommandTable;

// DeleteInput, SetBtnStatus, SetBtnStatus2, Click, MoveBar, UnHook, TxtBtnProc.
void RegisterInputCommands(CommandTable& table);

}  // namespace sce
