#pragma once
// The script commands of the choices and the backlog page.

namespace sce {

class CommandTable;

// Select, CharSelect, SetMap, EndSelect, DrawBackText.
void RegisterChoiceCommands(CommandTable& table);

}  // namespace sce
