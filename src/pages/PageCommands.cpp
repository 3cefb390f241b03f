#include "pages/PageCommands.h"

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

void SetPageCommand(CEngine& e, const CommandArgs& args) { e.SetPage(args.Int(0), args.Int(1) == 1); }

void SetPageConstCommand(CEngine& e, const CommandArgs& args) {
  e.pages.ClearStack();
  e.SetPage(args.Int(0), false);
}

void ReturnPageCommand(CEngine& e, const CommandArgs&) { e.ReturnPage(); }

void CallOmakePageCommand(CEngine& e, const CommandArgs&) {
  int page = e.GetSysInt("$sys_saveomakepage");
  if (page < page::kGallery || page > page::kMusicRoom) page = page::kGallery;
  e.SetPage(page, true);
}

// The main loop starts over at the title, with $IsTitle 0.
void EndScriptCommand(CEngine& e, const CommandArgs&) {
  e.pages.SetTitleArgument(0);
  e.EndGameAfterThisStep();
}

void IsTitleReturnCommand(CEngine& e, const CommandArgs& args) { e.ConfirmTitleReturn(args.Int(0)); }
void IsEndGameCommand(CEngine& e, const CommandArgs& args) { e.ConfirmEndGame(args.Int(0)); }
void IsEndKaisouCommand(CEngine& e, const CommandArgs& args) { e.ConfirmEndKaisou(args.Int(0)); }
void SetConfStrCommand(CEngine& e, const CommandArgs& args) { e.SetConfStr(args.Str(0)); }
void SetVoiceEventCommand(CEngine& e, const CommandArgs& args) { e.SetVoiceEvent(args.Int(0)); }

}  // namespace

void RegisterPageCommands(CommandTable& table) {
  table.Register("SetPage", SetPageCommand);
  table.Register("SetPageConst", SetPageConstCommand);
  table.Register("ReturnPage", ReturnPageCommand);
  table.Register("CallOmakePage", CallOmakePageCommand);
  table.Register("EndScript", EndScriptCommand);
  table.Register("IsTitleReturn", IsTitleReturnCommand);
  table.Register("IsEndGame", IsEndGameCommand);
  table.Register("IsEndKaisou", IsEndKaisouCommand);
  table.Register("SetVoiceEvent", SetVoiceEventCommand);
  table.Register("SetConfStr", SetConfStrCommand);
}

}  // namespace sce
