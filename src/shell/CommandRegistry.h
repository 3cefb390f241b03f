#pragma once
// Fills a command table with the handlers of every subsystem. An engine made
// for a test can be handed a registration of its own instead (CEngine's
// constructor), naming only the subsystems it needs.
namespace sce {

class CommandTable;
using CommandRegistration = void (*)(CommandTable& table);

void RegisterAllCommands(CommandTable& table);

}  // namespace sce
