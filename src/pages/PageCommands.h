#pragma once
// The page commands: switching pages, the confirmations and the settings the
// configuration page applies at once.

namespace sce {

class CommandTable;
void RegisterPageCommands(CommandTable& table);

}  // namespace sce
