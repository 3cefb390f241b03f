// The commands that belong to the script engine itself.
#include "script/ScriptText.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// The C library generator the scripts were written against, seeded afresh
// from the tick count at every call.
int NextRandom(uint32_t seed) {
  seed = seed * 214013u + 2531011u;
  return int((seed >> 16) & 0x7FFF);
}

void Random(CEngine& e) {
  int n = e.IntArg(2);
  int r = n == 0 ? 0 : NextRandom(e.platform.GetTickCount()) % n;
  // The target gets the number through a queued line, before the next statement.
  if (const char* target = e.StrArg(0)) e.QueueLine(std::string(target) + "=" + IntText(r));
}

void EndScript(CEngine& e) {
  e.pages.SetTitleArgument(0);
  e.gameEnded = 1;
}

void SetStatus(CEngine& e) { e.waitStatus = e.IntArg(2); }

void SetSysParam(CEngine& e) {
  if (const char* name = e.StrArg(2)) e.SetSysString(name, e.StrArg(3));
}

void DelParam(CEngine& e) {
  if (const char* name = e.StrArg(2)) e.RemoveGlobal(name);
}

void SetPageHook(CEngine& e) {
  // The script never continues; the run ends when the window closes.
  for (;;) {
    e.PumpMessages();
    e.platform.WaitForEvent(17);
  }
}

void CallOmakePage(CEngine& e) {
  int page = e.GetSysInt("$sys_saveomakepage");
  if (page < 7 || page > 9) page = 7;
  e.SetPage(page, true);
}

void Name(CEngine& e) {
  if (const char* name = e.StrArg(2)) e.SetScopeString(0, "$Print_name", name);
}

}  // namespace

void RegisterScriptCommands(CommandTable& table) {
  table.Register("Random", Random);
  table.Register("EndScript", EndScript);
  table.Register("SetStatus", SetStatus);
  table.Register("SetSysParam", SetSysParam);
  table.Register("DelParam", DelParam);
  table.Register("SetPageHook", SetPageHook);
  table.Register("CallOmakePage", CallOmakePage);
  table.Register("Name", Name);
}

}  // namespace sce
