/*
 * Binds the script names of the save commands to CEngine methods. A handler reads the integer
 * arguments it needs by position and passes them on, so range checks are left to the engine. The
 * save and load pages put these same names into button actions as text, for example
 * "SaveButton(102,0)", so a name changed here must also change in the strings that call it.
 */
#include "save/SaveCommands.h"

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {
namespace {

void QuickLoadCommand(CEngine& e, const CommandArgs&) { e.QuickLoad(); }
void LoadCommand(CEngine& e, const CommandArgs&) { e.LoadNamedSave(); }
void SetBlockHeadCommand(CEngine& e, const CommandArgs&) { e.SetBlockHead(); }
void EndBlockHeadCommand(CEngine& e, const CommandArgs&) { e.DropSceneSnapshot(); }

void SetSavePageCommand(CEngine& e, const CommandArgs& args) {
  // The second and third arguments are flags, where any non-zero number is true:
  // "SetSavePage(3,1,0)" shows slot page 3 for saving and reuses the existing buttons.
  e.SetSavePage(args.Int(0), args.Int(1) != 0, args.Int(2) != 0);
}
void SetLoadStringsCommand(CEngine& e, const CommandArgs& args) { e.SetLoadStrings(args.Int(0)); }
void SaveButtonCommand(CEngine& e, const CommandArgs& args) { e.SaveButton(args.Int(0), args.Int(1)); }
void LoadButtonCommand(CEngine& e, const CommandArgs& args) { e.LoadButton(args.Int(0), args.Int(1)); }
void MoveSaveButtonCommand(CEngine& e, const CommandArgs& args) { e.MoveSaveButton(args.Int(0), args.Int(1)); }

}  // namespace

void RegisterSaveCommands(CommandTable& table) {
  table.Register("QuickLoad", QuickLoadCommand);
  table.Register("Load", LoadCommand);
  table.Register("SetBlockHead", SetBlockHeadCommand);
  table.Register("EndBlockHead", EndBlockHeadCommand);
  table.Register("SetSavePage", SetSavePageCommand);
  table.Register("SetLoadStrings", SetLoadStringsCommand);
  table.Register("SaveButton", SaveButtonCommand);
  table.Register("LoadButton", LoadButtonCommand);
  table.Register("MoveSaveButton", MoveSaveButtonCommand);
}

}  // namespace sce
