#pragma once
// The script command table: index, name, argument shape and handler. Names,
// indices and shapes are fixed (they are the script language, CommandTable.cpp);
// handlers are filled in by the shell, each subsystem through its own
// Register...Commands (src/shell/CommandRegistry.cpp), so a test can build an
// engine with only the subsystems it needs.
//
// Writing a command:
//
//   // StopSound(channel, fade [, keep]); shape "iia"
//   void StopSound(CEngine& e, const CommandArgs& args) {
//     e.StopSound(args.Int(0), args.Int(1), args.Has(2));
//   }
//   table.Register("StopSound", StopSound);
//
// Arguments count from the first real argument (the assignment target and the
// command name are not arguments). Int(i) evaluates the argument when it is read
// (hexadecimal "0x" literal, or system substitution and expression) and is 0
// when absent; Str(i) is the raw token, null when absent. Extra arguments are
// ignored. A read that disagrees with the command's declared shape is noted once
// as a diagnostic, so a handler reading the wrong slot shows up in the log.
//
// A command without a handler does nothing, and says so once per run in the log.
#include <array>
#include <bitset>
#include <string>
#include <string_view>

namespace sce {

class CEngine;

constexpr int kCommandCount = 74;

// The arguments of the statement being executed, read lazily.
class CommandArgs {
 public:
  // command: the index whose shape the reads are checked against; -1 (a
  // keyword, Print) checks nothing.
  CommandArgs(CEngine& engine, int command) : engine_(engine), command_(command) {}

  int Int(int i) const;
  const char* Str(int i) const;  // null when absent
  bool Has(int i) const { return i >= 0 && i < Count(); }
  int Count() const;
  // The assignment target of "$x = Command(...)", null for a plain command.
  const char* Target() const;

 private:
  void Check(int i, char kind) const;

  CEngine& engine_;
  int command_;
};

using CommandHandler = void (*)(CEngine& engine, const CommandArgs& args);
// Called by `call` with the function's name before it is entered.
using CallHook = void (*)(CEngine& engine, const std::string& functionName);

// The command names in index order.
extern const std::array<const char*, kCommandCount> kCommandNames;
// Each command's argument shape, one letter per argument: 'i' int, 's' text,
// 'a' any (only its presence counts); a final '*' repeats the letter before it.
// "~" is a free-form list read from both ends (the drawing commands).
extern const std::array<const char*, kCommandCount> kCommandShapes;
// Index of a command name (compared without regard to case), or -1.
int FindCommand(std::string_view name);
// The kind the shape gives argument i: 'i', 's', 'a', '~' (free form), or 0
// when the shape has no argument i.
char ShapeKind(const char* shape, int i);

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

  // Once-per-run bookkeeping of the diagnostics above: true the first time.
  bool FirstMissing(int index) { return First(missingNoted_, index); }
  bool FirstMisread(int index) { return First(misreadNoted_, index); }

 private:
  static bool First(std::bitset<kCommandCount + 1>& noted, int index);

  std::array<CommandHandler, kCommandCount> handlers_{};
  CommandHandler print_ = nullptr;
  CallHook callHook_ = nullptr;
  // The last bit stands for the Print statement.
  std::bitset<kCommandCount + 1> missingNoted_, misreadNoted_;
};

}  // namespace sce
