#pragma once
// The shell's script commands: the name and face dialogs and the display mode.
namespace sce {

class CommandTable;
void RegisterShellCommands(CommandTable& table);

}  // namespace sce
