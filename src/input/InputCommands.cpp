#include "input/InputCommands.h"

#include <vector>

#include "input/WidgetCommands.h"
#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// Arguments are tokens 2 onward (0 is the assignment target, 1 the name).
constexpr int kFirstArg = 2;

void DeleteInputCommand(CEngine& e) {
  std::vector<int> ids;
  for (int i = kFirstArg; i < e.ArgCount(); ++i) ids.push_back(e.IntArg(i));
  DeleteInputs(e.input.list, e.gfx.screen.get(), ids);
}

void SetBtnStatusCommand(CEngine& e) {
  SetButtonStatus(e.input.list, e.IntArg(2), e.IntArg(3), e.IntArg(4), e.IntArg(5), false);
}

void SetBtnStatus2Command(CEngine& e) {
  SetButtonStatus(e.input.list, e.IntArg(2), e.IntArg(3), e.IntArg(4), e.IntArg(5), true);
}

void ClickCommand(CEngine& e) { e.input.list.Click(e.IntArg(2), e.IntArg(3)); }

void MoveBarCommand(CEngine& e) { MoveBar(e.input.list, e.IntArg(2), e.IntArg(3), e.IntArg(4)); }

void UnHookCommand(CEngine& e) { UnHookInputs(e.input.list, e.gfx.screen.get()); }

void TxtBtnProcCommand(CEngine& e) { e.TxtBtnProc(e.IntArg(2)); }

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
