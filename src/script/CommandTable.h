#pragma once
// The script command table: index, name and handler. The names and their
// indices are fixed (they are the script language); each subsystem registers
// the handlers of its own commands through its RegisterXxxCommands function,
// called from RegisterAllCommands (CommandRegistry.cpp). A command without a
// handler does nothing.
#include <array>
#include <string>
#include <string_view>

namespace sce {

class CEngine;

// A handler reads its arguments through CEngine::IntArg / StrArg / ArgCount.
using CommandHandler = void (*)(CEngine& engine);
// Called by `call` with the function's name before it is entered.
using CallHook = void (*)(CEngine& engine, const std::string& functionName);

constexpr int kCommandCount = 74;
// The command names in index order.
extern const std::array<const char*, kCommandCount> kCommandNames;
// Index of a command name (compared without regard to case), or -1.
int FindCommand(std::string_view name);

constexpr int kKeywordCount = 10;
enum Keyword { kIf, kElse, kElseIf, kSw, kCase, kWhile, kBreak, kGoto, kCall, kReturn };
extern const std::array<const char*, kKeywordCount> kKeywordNames;
int FindKeyword(std::string_view name);

class CommandTable {
 public:
  // By name: false when the name is not a command.
  bool Register(std::string_view name, CommandHandler handler);
  bool Register(int index, CommandHandler handler);
  CommandHandler Handler(int index) const {
    return index >= 0 && index < kCommandCount ? handlers_[size_t(index)] : nullptr;
  }

  // A Print statement is not a command but is handed out the same way.
  void SetPrintHandler(CommandHandler handler) { print_ = handler; }
  CommandHandler PrintHandler() const { return print_; }
  void SetCallHook(CallHook hook) { callHook_ = hook; }
  CallHook GetCallHook() const { return callHook_; }

 private:
  std::array<CommandHandler, kCommandCount> handlers_{};
  CommandHandler print_ = nullptr;
  CallHook callHook_ = nullptr;
};

// Fills the table with every subsystem's handlers.
void RegisterAllCommands(CommandTable& table);

// One per subsystem, each defined in its own folder.
void RegisterScriptCommands(CommandTable& table);

}  // namespace sce
