// The engine object's life: creation with the window, and the shutdown order.
#include "shell/Engine.h"

#include "platform/TextCodec.h"

namespace sce {

CEngine::CEngine(Platform& p, const EngineOptions& o, CommandRegistration registration) : platform(p), options(o) {
  shell.startTick = platform.GetTickCount();
  if (registration) registration(script.commands);
}

void CEngine::Create() {
  SoundCreate();
  LoadChoiceTables();
  LoadTranslation();
  // A mistake in the extras tables stops the game now rather than on a page.
  if (std::string error = LoadExtrasTables(); !error.empty()) {
    platform.Diag().Fatal(error);
    throw EngineExit{2};
  }
  ScreenCreate();
}

void CEngine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The play time of this run joins the total before the system data is
  // written; only from a start set by this run (an end during the first-start
  // work would otherwise add the raw tick count, or a start of an earlier run).
  if (shell.playClockStarted) {
    uint32_t now = platform.GetTickCount();
    int start = GetSysInt("$sys_starttime");
    int all = GetSysInt("$sys_alltime");
    SetSysVar("$sys_alltime", std::to_string(int64_t(all) + int64_t(uint32_t(now - uint32_t(start)))));
  }
  if (!options.dumpVarsPath.empty()) DumpVars(options.dumpVarsPath);
  if (!shell.buildingIndex) WriteSystemData("./dat_c/system.dat");
  WriteReadFlags();
}

CEngine::~CEngine() {
  // Members are freed in reverse order of declaration; the subsystems' own
  // destructors release their files, threads and surfaces.
}

bool CEngine::AskYesNo(const std::string& captionSjis, const std::string& textSjis) {
  return platform.MessageBox(captionSjis, textSjis, MessageBoxKind::YesNoQuestion) == MessageBoxAnswer::Yes;
}

void CEngine::ShowError(const std::string& captionSjis, const std::string& textSjis) {
  platform.MessageBox(captionSjis, textSjis, MessageBoxKind::Error);
}

void CEngine::DumpVars(const std::string& path) {
  std::string out = "[system]\n" + FormatVarTable(0) + "[scope0]\n" + FormatVarTable(1);
  std::string utf8 = SjisToUtf8(out);
  if (!platform.Files().WriteAll(path, utf8.data(), utf8.size())) platform.Diag().Note("cannot write " + path);
}

}  // namespace sce
