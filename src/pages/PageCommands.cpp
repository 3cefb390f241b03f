/*
 * Connects the script's page commands to the engine. Each handler unpacks its arguments and calls
 * one engine method or a short sequence, and RegisterPageCommands enters the handlers in the
 * command table under their script names. The buttons of the pages use the same names in their
 * click lines, so a name changed here must be changed there too.
 */
#include "pages/PageCommands.h"

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// Only a second argument of exactly 1 puts the current page on the stack. The extras pages link to
// each other with 0, so ReturnPage leaves them for the page they were opened from.
void SetPageCommand(CEngine& e, const CommandArgs& args) { e.SetPage(args.Int(0), args.Int(1) == 1); }

// With the stack emptied and nothing pushed, a ReturnPage from the new page has nowhere to go and
// stays.
void SetPageConstCommand(CEngine& e, const CommandArgs& args) {
  e.pages.ClearStack();
  e.SetPage(args.Int(0), false);
}

void ReturnPageCommand(CEngine& e, const CommandArgs&) { e.ReturnPage(); }

void CallOmakePageCommand(CEngine& e, const CommandArgs&) {
  int page = e.GetSysInt("$sys_saveomakepage");
  // A stored number outside the extras pages, such as 0, opens the gallery. The test needs the
  // gallery to be the lowest of these page numbers and the music room the highest.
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
// The arguments are the page number and the step; the arrow buttons send 0 with -1 or 1.
void SetCGPageCommand(CEngine& e, const CommandArgs& args) { e.SetCGPage(args.Int(0), args.Int(1)); }
void ShowCGCommand(CEngine& e, const CommandArgs& args) { e.ShowCG(args.Str(0), args.Int(1)); }
void ReturnCGCommand(CEngine& e, const CommandArgs&) { e.ReturnCG(); }
void SetKaisouPageCommand(CEngine& e, const CommandArgs& args) { e.SetKaisouPage(args.Int(0)); }
void OpenSceneCommand(CEngine& e, const CommandArgs& args) { e.OpenScene(args.Str(0)); }
void PlayBGMSysCommand(CEngine& e, const CommandArgs& args) { e.PlayBGMSys(args.Int(0)); }
void StopBGMSysCommand(CEngine& e, const CommandArgs&) { e.StopBGMSys(); }
void SetSecondButtonCommand(CEngine& e, const CommandArgs&) { e.SetSecondButton(); }
// Every call: a recollection scene unlocks by being played.
void MarkSceneOnCall(CEngine& e, const std::string& function) { e.MarkSceneSeen(function); }

void SetVoiceEventCommand(CEngine& e, const CommandArgs& args) { e.SetVoiceEvent(args.Int(0)); }

}  // namespace

// Handlers are registered by name, so their order here does not matter to the scripts.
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
  table.Register("SetCGPage", SetCGPageCommand);
  table.Register("ShowCG", ShowCGCommand);
  table.Register("ReturnCG", ReturnCGCommand);
  table.Register("SetKaisouPage", SetKaisouPageCommand);
  table.Register("OpenScene", OpenSceneCommand);
  table.Register("PlayBGMSys", PlayBGMSysCommand);
  table.Register("StopBGMSys", StopBGMSysCommand);
  table.Register("SetSecondButton", SetSecondButtonCommand);
  // Unlike the entries above, the hook belongs to no command name: it receives the name of the
  // function called and passes it to MarkSceneSeen.
  table.SetCallHook(MarkSceneOnCall);
}

}  // namespace sce
