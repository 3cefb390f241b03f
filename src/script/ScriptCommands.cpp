// The commands that belong to the script engine itself.
#include "script/ScriptCommands.h"

#include "script/CommandTable.h"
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

void Random(CEngine& e, const CommandArgs& args) {
  int n = args.Int(0);
  int r = n == 0 ? 0 : NextRandom(e.platform.GetTickCount()) % n;
  // The target gets the number through a queued line, before the next statement.
  if (const char* target = args.Target()) e.QueueLine(std::string(target) + "=" + IntText(r));
}

void SetStatus(CEngine& e, const CommandArgs& args) { e.SetWaitStatus(args.Int(0)); }

void SetSysParam(CEngine& e, const CommandArgs& args) {
  if (const char* name = args.Str(0)) e.SetSysString(name, args.Str(1));
}

void DelParam(CEngine& e, const CommandArgs& args) {
  if (const char* name = args.Str(0)) e.RemoveGlobal(name);
}

void SetPageHook(CEngine& e, const CommandArgs&) {
  // The script never continues; the run ends when the window closes.
  for (;;) {
    e.PumpMessages();
    e.platform.WaitForEvent(17);
  }
}

void Name(CEngine& e, const CommandArgs& args) {
  if (const char* name = args.Str(0)) e.SetScopeString(0, "$Print_name", name);
}

// SetBreak and ClickWait take any arguments and do nothing.
void Nothing(CEngine&, const CommandArgs&) {}

}  // namespace

void RegisterScriptCommands(CommandTable& table) {
  table.Register("Random", Random);
  table.Register("SetStatus", SetStatus);
  table.Register("SetSysParam", SetSysParam);
  table.Register("DelParam", DelParam);
  table.Register("SetPageHook", SetPageHook);
  table.Register("Name", Name);
  table.Register("SetBreak", Nothing);
  table.Register("ClickWait", Nothing);
}

}  // namespace sce
