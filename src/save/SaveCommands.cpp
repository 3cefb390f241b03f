#include "save/SaveCommands.h"

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {
namespace {

void QuickLoadCommand(CEngine& e, const CommandArgs&) { e.QuickLoad(); }
void LoadCommand(CEngine& e, const CommandArgs&) { e.LoadNamedSave(); }
void SetBlockHeadCommand(CEngine& e, const CommandArgs&) { e.SetBlockHead(); }
void EndBlockHeadCommand(CEngine& e, const CommandArgs&) { e.DropSceneSnapshot(); }

}  // namespace

void RegisterSaveCommands(CommandTable& table) {
  table.Register("QuickLoad", QuickLoadCommand);
  table.Register("Load", LoadCommand);
  table.Register("SetBlockHead", SetBlockHeadCommand);
  table.Register("EndBlockHead", EndBlockHeadCommand);
}

}  // namespace sce
