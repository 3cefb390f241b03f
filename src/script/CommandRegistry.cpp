// Every subsystem's commands join the table here: one line per subsystem.
#include "input/InputCommands.h"
#include "script/CommandTable.h"

namespace sce {

void RegisterAllCommands(CommandTable& table) {
  RegisterScriptCommands(table);
  RegisterInputCommands(table);
}

}  // namespace sce
