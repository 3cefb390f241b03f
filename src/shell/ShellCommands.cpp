/*
 * Lets game scripts open the name and font dialogs and switch the display mode.
 * RegisterShellCommands enters the handlers in the command table, and each handler works on the
 * engine it is passed.
 */
#include "shell/ShellCommands.h"

#include "script/CommandTable.h"
#include "shell/Dialogs.h"
#include "shell/Engine.h"

namespace sce {
namespace {

void NameDialogCommand(CEngine& e, const CommandArgs&) {
  const char* names[2] = {"$name1", "$name2"};
  // Array index and dialog mode are the same number, so the order of names matters.
  for (int mode = 0; mode < 2; ++mode) {
    std::string name = e.GetScopeVar(0, names[mode]);
    EnterNameDialog(e.platform, name, mode);
    e.SetScopeVar(0, names[mode], name);
  }
}

void FontChangeDialogCommand(CEngine& e, const CommandArgs&) {
  std::string face = e.GetSysVar("$Print_fontname");
  ChooseFaceDialog(e.platform, face);
  e.SetSysVar("$Print_fontname", face);
}

void SetCRTCommand(CEngine& e, const CommandArgs& args) { e.SetCRT(args.Int(0)); }

}  // namespace

void RegisterShellCommands(CommandTable& table) {
  table.Register("NameDialog", NameDialogCommand);
  table.Register("FontChangeDialog", FontChangeDialogCommand);
  table.Register("SetCRT", SetCRTCommand);
}

}  // namespace sce
