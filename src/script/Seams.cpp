// Do-nothing definitions of the script operations the spine calls, until the
// interpreter provides them. Each is removed from here when the real one lands.
#include "shell/Engine.h"

namespace sce {

void CEngine::ScriptResetLevel() {}
void CEngine::ScriptCall(const std::string&) {}
bool CEngine::ScriptReadStatement() { return false; }
void CEngine::ScriptExecuteCurrent() {}
void CEngine::ScriptRunText(const std::string&) {}
void CEngine::ScriptFreeText() {}
bool CEngine::ScriptUpdateTasks() { return InputUpdate() | TasksUpdate(); }
bool CEngine::ReadSystemData(const std::string&) { return false; }
void CEngine::WriteSystemData(const std::string&) {}
void CEngine::RunFirstStart() {}
void CEngine::LoadInitialGlobals(const std::string&) {}
void CEngine::WriteReadFlags() {}
std::string CEngine::GetSysVar(const std::string&) { return ""; }
void CEngine::SetSysVar(const std::string&, const std::string&) {}
int CEngine::GetSysInt(const std::string&) { return 0; }
std::string CEngine::GetScopeVar(int, const std::string&) { return ""; }
void CEngine::SetScopeVar(int, const std::string&, const std::string&) {}
std::string CEngine::FormatVarTable(int) { return ""; }

}  // namespace sce
