#include "message/ChoiceCommands.h"

#include <string>
#include <vector>

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// The choice texts are raw tokens; an empty one still counts as a choice.
void SelectCommand(CEngine& e, const CommandArgs& args) {
  std::vector<std::string> texts;
  for (int i = 0; i < args.Count(); ++i) {
    const char* t = args.Str(i);
    texts.emplace_back(t ? t : "");
  }
  // "Select()" reads as one empty argument: no choice at all.
  if (texts.size() == 1 && texts[0].empty()) texts.clear();
  e.ShowChoiceTexts(texts);
  e.Select(args.Target(), texts);
}

void CharSelectCommand(CEngine& e, const CommandArgs& args) {
  int enabled[6];
  for (int k = 0; k < 6; ++k) enabled[k] = args.Int(k);
  e.CharSelect(args.Target(), enabled);
}

void SetMapCommand(CEngine& e, const CommandArgs& args) {
  int places[6];
  for (int k = 0; k < 6; ++k) places[k] = args.Int(k);
  e.SetMap(args.Target(), places);
}

void EndSelectCommand(CEngine& e, const CommandArgs&) { e.EndSelect(); }

void DrawBackTextCommand(CEngine& e, const CommandArgs& args) { e.DrawBackText(args.Int(0), args.Int(1), args.Int(2)); }

}  // namespace

void RegisterChoiceCommands(CommandTable& table) {
  table.Register("Select", SelectCommand);
  table.Register("CharSelect", CharSelectCommand);
  table.Register("SetMap", SetMapCommand);
  table.Register("EndSelect", EndSelectCommand);
  table.Register("DrawBackText", DrawBackTextCommand);
}

}  // namespace sce
