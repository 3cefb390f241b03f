#pragma once
// The script commands of the message window.
namespace sce {

class CommandTable;
void RegisterMessageCommands(CommandTable& table);

}  // namespace sce
