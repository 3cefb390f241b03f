/*
 * Binds script command names to handlers that turn positional integer arguments into calls on the
 * input list, the widget commands or the engine. The handlers keep no state, and a table knows
 * these names only after RegisterInputCommands has run on it.
 */
#include "input/InputCommands.h"

#include <vector>

#include "input/WidgetCommands.h"
#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

void DeleteInputCommand(CEngine& e, const CommandArgs& args) {
  // Takes as many ids as the script gives, in its order, which matters because DeleteInputs stops
  // at the first unknown id.
  std::vector<int> ids;
  for (int i = 0; i < args.Count(); ++i) ids.push_back(args.Int(i));
  DeleteInputs(e.input.list, e.gfx.screen.get(), ids);
}

void SetBtnStatusCommand(CEngine& e, const CommandArgs& args) {
  SetButtonStatus(e.input.list, args.Int(0), args.Int(1), args.Int(2), args.Int(3), false);
}

void SetBtnStatus2Command(CEngine& e, const CommandArgs& args) {
  SetButtonStatus(e.input.list, args.Int(0), args.Int(1), args.Int(2), args.Int(3), true);
}

// Only stores the point as the pending click, just as a window click does; widgets see it at the
// next Process.
void ClickCommand(CEngine& e, const CommandArgs& args) { e.input.list.Click(args.Int(0), args.Int(1)); }

void MoveBarCommand(CEngine& e, const CommandArgs& args) {
  MoveBar(e.input.list, args.Int(0), args.Int(1), args.Int(2));
}

void UnHookCommand(CEngine& e, const CommandArgs&) { UnHookInputs(e.input.list, e.gfx.screen.get()); }

void TxtBtnProcCommand(CEngine& e, const CommandArgs& args) { e.TxtBtnProc(args.Int(0)); }

}  // namespace

void RegisterInputCommands(CommandTable& table) {
  table.Register("DeleteInput", DeleteInputCommand);
  table.Register("SetBtnStatus", SetBtnStatusCommand);
  table.Register("SetBtnStatus2", SetBtnStatus2Command);
  table.Register("Click", ClickCommand);
  table.Register("MoveBar", MoveBarCommand);
  table.Register("UnHook", UnHookCommand);
  table.Register("TxtBtnProc", TxtBtnProcCommand);
}

}  // namespace sce
