// The engine's variable accessors: which list a name refers to, and the
// substitution of variables into script text.
#include <cstdio>

#include "script/ScriptText.h"
#include "script/Substitution.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// The lowest level the current function may see ("scope" of the current level).
int VisibleBase(const ScriptState& s) {
  // The result is the lower bound of loops that index the scopes, so a negative value becomes 0. A
  // value above the current depth makes those loops run zero times, leaving scope 0 as the only
  // scope searched.
  int base = s.scopes[size_t(s.depth)].GetInt("scope");
  return base < 0 ? 0 : base;
}

// Pads to at least two digits without cutting longer numbers: 5 gives prefix + "05", 123 gives
// prefix + "123". Setting, reading and removing must all build the name here to reach the same
// variable.
std::string SaveVarName(const std::string& prefix, int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", n);
  return prefix + digits;
}

}  // namespace

const char* CEngine::GetSysString(const std::string& name) { return script.systemVars.GetString(name); }

int CEngine::GetSysInt(const std::string& name) {
  const char* v = script.systemVars.GetString(name);
  return v ? LeadingInt(v) : 0;
}

// A missing variable and an empty one both come back as ""; GetSysString keeps them apart by
// returning null for the missing one.
std::string CEngine::GetSysVar(const std::string& name) {
  const char* v = GetSysString(name);
  return v ? v : "";
}

void CEngine::SetSysString(const std::string& name, const char* text) { script.systemVars.Set(name, text); }
void CEngine::SetSysInt(const std::string& name, int v) { SetSysString(name, IntText(v).c_str()); }
void CEngine::SetSysVar(const std::string& name, const std::string& value) { SetSysString(name, value.c_str()); }

const char* CEngine::FindSysContaining(const std::string& text, int n) {
  return script.systemVars.NameAt(script.systemVars.FindContaining(text, n));
}

void CEngine::SetScopeString(int level, const std::string& name, const char* text) {
  // A level outside 0 to kLevels - 1 is ignored silently; the int and string variants rely on this
  // check too.
  if (level < 0 || level >= kLevels) return;
  script.scopes[size_t(level)].Set(name, text);
}
void CEngine::SetScopeInt(int level, const std::string& name, int v) {
  SetScopeString(level, name, IntText(v).c_str());
}
void CEngine::SetScopeVar(int level, const std::string& name, const std::string& value) {
  SetScopeString(level, name, value.c_str());
}

std::string CEngine::GetScopeVar(int level, const std::string& name) {
  if (level < 0 || level >= kLevels) return "";
  const char* v = script.scopes[size_t(level)].GetString(name);
  return v ? v : "";
}

// Read rule: scopes depth down to "scope", then scope 0, then the system table.
const char* CEngine::GetVarString(const std::string& name) {
  // With depth 3 and "scope" 2 this searches levels 3 and 2, then scope 0, then the system table;
  // level 1 stays hidden. The first match ends the search, so an inner variable hides outer ones
  // of the same name.
  for (int d = script.depth, base = VisibleBase(script); d >= base; --d) {
    const CVarList& list = script.scopes[size_t(d)];
    int i = list.Find(name);
    if (i >= 0) return list.ValueAt(i);
  }
  int i = script.scopes[0].Find(name);
  if (i >= 0) return script.scopes[0].ValueAt(i);
  return script.systemVars.GetString(name);
}

// Must search in the same order as GetVarString, or the text and the number read for one name
// could come from different variables.
int CEngine::GetVarInt(const std::string& name) {
  for (int d = script.depth, base = VisibleBase(script); d >= base; --d) {
    const CVarList& list = script.scopes[size_t(d)];
    int i = list.Find(name);
    if (i >= 0) return list.GetIntAt(i);
  }
  int i = script.scopes[0].Find(name);
  if (i >= 0) return script.scopes[0].GetIntAt(i);
  return script.systemVars.GetInt(name);
}

// Write rule: the first visible scope that has the name, else a new variable
// at the current level. The system table is never written by a script.
void CEngine::SetVar(const std::string& name, const char* text) {
  // With depth 2 and "scope" 2, a name held only by level 1 is not found here; unless scope 0 has
  // it, a new variable is added at level 2 and level 1 keeps its own.
  for (int d = script.depth, base = VisibleBase(script); d >= base; --d) {
    CVarList& list = script.scopes[size_t(d)];
    int i = list.Find(name);
    if (i >= 0) return list.SetAt(i, text);
  }
  int i = script.scopes[0].Find(name);
  if (i >= 0) return script.scopes[0].SetAt(i, text);
  script.scopes[size_t(script.depth)].Add(name, text);
}

void CEngine::SetVarInt(const std::string& name, int v) { SetVar(name, IntText(v).c_str()); }

void CEngine::RemoveGlobal(const std::string& name) { script.scopes[0].Remove(name); }

void CEngine::SetSaveVar(const std::string& prefix, int n, const char* text) {
  SetScopeString(0, SaveVarName(prefix, n), text);
}

const char* CEngine::GetSaveVar(const std::string& prefix, int n) {
  return script.scopes[0].GetString(SaveVarName(prefix, n));
}

void CEngine::RemoveSaveVar(const std::string& prefix, int n) {
  if (n == -1) {
    // -1 stands for the whole family of numbered variables. The size is unsigned, so an empty
    // prefix passes 0 to keep size() - 1 from wrapping to a huge value.
    script.scopes[0].RemoveByPrefix(prefix, prefix.empty() ? 0 : prefix.size() - 1);
  } else {
    script.scopes[0].Remove(SaveVarName(prefix, n));
  }
}

bool CEngine::SubstituteScopes(std::string& text) {
  if (text.find('$') == std::string::npos) return false;
  bool any = false, bound = false;
  // Runs from the innermost scope outwards, each pass working on the text the previous one left.
  // Level 0 is excluded even when the base is 0, because the line after the loop handles it for
  // every base. The |= keeps calling the outer scopes after an inner one has already replaced
  // something.
  for (int d = script.depth, base = VisibleBase(script); d >= base && d > 0; --d)
    any |= SubstituteVars(script.scopes[size_t(d)], text, &bound);
  any |= SubstituteVars(script.scopes[0], text, &bound);
  // The flag is shared with SubstituteSystem, so whichever reaches the bound first writes the note
  // and silences the other.
  if (bound && !script.substitutionBoundNoted) {
    script.substitutionBoundNoted = true;
    platform.Diag().Note("variable substitution stopped at its bound (a value that names itself?) in " +
                         script.scriptName);
  }
  return any;
}

bool CEngine::SubstituteSystem(std::string& text) {
  // Purely numeric text and text without a '$' return before the system table is scanned.
  if (IsNumericText(text) || text.find('$') == std::string::npos) return false;
  bool bound = false;
  bool any = SubstituteVars(script.systemVars, text, &bound);
  if (bound && !script.substitutionBoundNoted) {
    script.substitutionBoundNoted = true;
    platform.Diag().Note("system variable substitution stopped at its bound in " + script.scriptName);
  }
  return any;
}

std::string CEngine::FormatVarTable(int which) {
  // 0 picks the system table; any other number picks scope 0.
  const CVarList& list = which == 0 ? script.systemVars : script.scopes[0];
  std::string out;
  for (const CVarEntry& e : list.Entries()) {
    out.append(e.Name());
    // An entry with a null value is written as its name alone, while an empty value still gets the
    // "=".
    if (const char* v = e.Value()) {
      out.push_back('=');
      out.append(v);
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace sce
