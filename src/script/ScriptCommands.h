#pragma once
// The commands of the script engine itself: Random, EndScript, SetStatus,
// SetSysParam, DelParam, SetPageHook, CallOmakePage, Name, SetBreak, ClickWait.
namespace sce {

class CommandTable;
void RegisterScriptCommands(CommandTable& table);

}  // namespace sce
