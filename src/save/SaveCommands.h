#pragma once
// The save system's script commands: loading, the scene-start snapshot and
// the save and load pages' buttons.
namespace sce {

class CommandTable;
void RegisterSaveCommands(CommandTable& table);

}  // namespace sce
