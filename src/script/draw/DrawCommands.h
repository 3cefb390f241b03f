#pragma once
// The drawing commands: Draw, Del, Clear, AddLayer, Wait, Flash, Shake,
// Restart and LayerAction.
namespace sce {

class CommandTable;
void RegisterDrawCommands(CommandTable& table);

}  // namespace sce
