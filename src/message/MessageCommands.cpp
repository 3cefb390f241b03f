#include "message/MessageCommands.h"

#include <string>

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// Print(text, voice): the text as written (its blanks are printed); the
// voice file without the blanks around it, so that "Print(text, file)" finds it.
void Print(CEngine& e, const CommandArgs& args) {
  std::string voice;
  if (const char* v = args.Str(1)) {
    voice = v;
    const size_t from = voice.find_first_not_of(" \t"), to = voice.find_last_not_of(" \t");
    voice = from == std::string::npos ? "" : voice.substr(from, to - from + 1);
  }
  if (!e.IsWindowShown()) e.ShowMessageWindow(1, 1);
  e.ClearText();
  // A translation takes the original's place before anything sees the text.
  const std::string text = e.ShownPrintText(args.Str(0));
  e.PrintText(args.Str(0) ? text.c_str() : nullptr, args.Str(1) ? voice.c_str() : nullptr);
}

// ShowText(visible[, mode]): mode 1 clears first, mode 2 acts as the player.
void ShowText(CEngine& e, const CommandArgs& args) {
  const int visible = args.Int(0), mode = args.Int(1);
  if (mode == 1) e.ClearText();
  e.ShowMessageWindow(mode == 2 ? 0 : 1, visible);
}

void ClearText(CEngine& e, const CommandArgs&) { e.ClearText(); }

void SetSkip(CEngine& e, const CommandArgs& args) { e.SetSkip(args.Int(0)); }
void SetAuto(CEngine& e, const CommandArgs& args) { e.SetAuto(args.Int(0)); }

}  // namespace

void RegisterMessageCommands(CommandTable& table) {
  table.SetPrintHandler(Print);
  table.Register("ShowText", ShowText);
  table.Register("ClearText", ClearText);
  table.Register("SetSkip", SetSkip);
  table.Register("SetAuto", SetAuto);
}

}  // namespace sce
