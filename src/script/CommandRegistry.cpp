// Every subsystem's commands join the table here: one line per subsystem.
#include "script/CommandTable.h"

namespace sce {

void RegisterAllCommands(CommandTable& table) {
  RegisterScriptCommands(table);
}

}  // namespace sce
