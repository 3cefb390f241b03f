// Script files: loading, the statement reader and parser, the program index
// and the first-start run.
#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/CrashLog.h"
#include "platform/TextCodec.h"
#include "resource/Lzss.h"
#include "script/MergedStatement.h"
#include "script/ScriptFiles.h"
#include "script/ScriptMessages.h"
#include "script/ScriptText.h"
#include "shell/Engine.h"

namespace sce {

namespace st = script_texts;

namespace {

constexpr size_t kCachedScripts = 16;

// Script texts are addressed by 31-bit offsets and read whole; real ones are
// far smaller than this.
constexpr size_t kMaxScriptBytes = size_t(32) << 20;
// The variable blocks of the data files (the system table with the program
// index, the initial globals).
constexpr size_t kMaxDataFileBytes = size_t(64) << 20;

std::string MiB(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

void CEngine::LoadScript(const std::string& path) {
  int64_t size = 0, modified = 0;
  const bool stamped = FileStamp(platform.Files(), path, size, modified);
  auto& cache = script.textCache;
  auto cached = std::find_if(cache.begin(), cache.end(), [&](const ScriptState::CachedScript& c) {
    return stamped && c.path == path && c.size == size && c.modified == modified;
  });
  if (cached != cache.end()) {
    script.text = cached->text;
    EnterScript(path);
    return;
  }

  std::vector<uint8_t> content;
  bool ok, tooLarge = false;
  if (ExtensionContains(path, ".scb")) {
    CLzss lzss;
    ok = lzss.LoadGlpkFile(platform.Files(), path, content, kMaxScriptBytes, &tooLarge) == 0;
    if (ok && content.size() > kMaxScriptBytes) ok = false, tooLarge = true;
  } else {
    auto file = platform.Files().ReadAll(path, kMaxScriptBytes, &tooLarge);
    ok = file.has_value();
    if (ok) content = std::move(*file);
  }
  if (tooLarge) platform.Diag().Note("script " + SjisToUtf8(path) + " is larger than " + MiB(kMaxScriptBytes));
  if (!ok) {
    NoteIfMissing(path, true);
    platform.MessageBox(path, Utf8ToSjis(st::kCannotOpenScript), MessageBoxKind::Error);
    throw EngineExit{-1};
  }
  // Every scanner stops at the first NUL, as the text ends there.
  std::string_view bytes(reinterpret_cast<const char*>(content.data()), content.size());
  script.text.assign(bytes.substr(0, bytes.find('\0')));
  if (stamped) {
    cache.erase(std::remove_if(cache.begin(), cache.end(), [&](const auto& c) { return c.path == path; }), cache.end());
    if (cache.size() >= kCachedScripts) cache.erase(cache.begin());
    cache.push_back({path, size, modified, script.text});
  }
  EnterScript(path);
}

void CEngine::EnterScript(const std::string& path) {
  script.cursorOffset = 0;
  WriteReadFlags();
  script.scriptName = path;
  crashlog::SetScript(SjisToUtf8(path));
  bool tooLarge = false;
  script.readTable.Load(platform.Files(), path, &tooLarge);
  if (tooLarge)
    platform.Diag().Note("read flags " + SjisToUtf8(CReadTable::FlagPath(path)) + " is larger than " +
                         MiB(CReadTable::kMaxFileBytes) + ": not read");
}

void CEngine::FreeScriptText() {
  script.text.clear();
  script.text.shrink_to_fit();
  script.cursorOffset = 0;
}

void CEngine::ResetNesting() {
  script.depth = 0;
  script.cursorOffset = 0;
  script.scopes[0].Set("scope", "1");
}

bool CEngine::ReadStatement() {
  ScriptState& s = script;
  const size_t from = size_t(std::min<int64_t>(std::max(s.cursorOffset, 0), int64_t(s.text.size())));
  // The statement's buffer is handed to the reader and back, so that it is
  // not allocated again for every statement.
  StatementCut cut;
  cut.text.swap(s.statement);
  const bool found = CutNextStatement(s.text, from, cut);
  s.statement.swap(cut.text);
  s.flags = cut.terminator;
  if (cut.startSet) s.statementStart = cut.start;
  if (!found) return false;
  s.cursorOffset = int(cut.next);
  if (cut.cut && !s.longStatementNoted) {
    s.longStatementNoted = true;
    platform.Diag().Note("statement longer than 1023 bytes cut: " + SjisToUtf8(s.scriptName) + ":" +
                         std::to_string(s.statementStart));
  }
  return true;
}

void CEngine::ParseStatement(const std::string& text) {
  ScriptState& st = script;
  st.tokens.clear();
  st.hasTarget = false;
  st.flags &= stmt::kTerminators;
  if (text.empty()) return;

  // The statement is cut up in a buffer kept from one statement to the next.
  std::string& s = st.parseBuffer;
  s.assign(text);
  std::string target;
  if (s[0] == '$') {
    st.flags |= stmt::kAssignment | stmt::kDollar;
    size_t eq = s.find('=');
    if (eq == std::string::npos) return;
    char op = s[eq - 1];
    if (op == '*' || op == '+' || op == '-' || op == '/') {
      // "$a += 5" becomes "$a" and "$a+5" with the visible variables substituted.
      std::string name = Stripped(std::string_view(s).substr(0, eq - 1));
      std::string value = name;
      value.push_back(op);
      value.append(s, eq + 1, std::string::npos);
      StripBlanks(value);
      SubstituteScopes(value);
      st.tokens.push_back(std::move(name));
      st.tokens.push_back(std::move(value));
      st.hasTarget = true;
      return;
    }
    target = Stripped(std::string_view(s).substr(0, eq));
    st.hasTarget = true;
    s.erase(0, eq + 1);
  }

  SubstituteScopes(s);
  size_t paren = s.find('(');
  std::string name = Stripped(std::string_view(s).substr(0, paren));
  bool isPrint = EqualsNoCase(name, "Print");
  if (isPrint) {
    st.flags |= stmt::kPrint;
  } else if (int k = FindKeyword(name); k >= 0) {
    st.flags |= stmt::kKeyword | uint32_t(k);
  } else if (int c = FindCommand(name); c >= 0) {
    st.flags |= stmt::kCommand | uint32_t(c);
  }
  st.tokens.push_back(std::move(target));
  st.tokens.push_back(std::move(name));
  if (paren == std::string::npos) return;

  std::string& rest = s;
  rest.erase(0, paren + 1);
  AppendArguments(rest, isPrint, st.tokens);
}

namespace {
// Counts the statements (or queued lines) being executed, also when one
// leaves by EngineExit.
struct Counted {
  explicit Counted(int& n) : count(n) { ++count; }
  ~Counted() { --count; }
  int& count;
};
}  // namespace

void CEngine::ExecuteCounted() {
  Counted counted(script.executing);
  ExecuteStatement();
}

void CEngine::TraceStatement(bool inText) {
  if (!platform.Diag().Tracing()) return;
  const int line = inText ? script.lines.Place(script.text, size_t(std::max(script.statementStart, 0))).line : 0;
  platform.Diag().TraceStatement(RunMilliseconds(), script.scriptName, line, inText ? script.statementStart : -1,
                                 script.statement);
}

void CEngine::NoteMergedCommands() {
  const ScriptState& s = script;
  if ((s.flags & (stmt::kPrint | stmt::kEndOpen)) || s.statement.find('\n') == std::string::npos) return;
  for (const MergedCommand& merged : FindMergedCommands(s.statement)) {
    // The statement lost its indentation (and any comment) on the way: the
    // command is found again in the text it was read from.
    int at = s.statementStart;
    for (size_t p = size_t(std::max(s.statementStart, 0)); p < s.text.size() && int(p) < s.cursorOffset; ++p) {
      if (s.text[p] != '\n') continue;
      size_t q = p + 1;
      while (q < s.text.size() && (s.text[q] == ' ' || s.text[q] == '\t')) ++q;
      if (s.text.compare(q, merged.name.size() + 1, merged.name + "(") == 0) {
        at = int(q);
        break;
      }
    }
    NoteAtStatement("missing \";\": the statement runs on into " + merged.name + "(", at);
  }
}

void CEngine::RunCurrentStatement() {
  crashlog::SetOffset(script.statementStart);
  ParseStatement(script.statement);
  TraceStatement(true);
  NoteMergedCommands();
  ExecuteCounted();
  script.tokens.clear();
}

void CEngine::IndexLabels(const std::string& path) {
  const std::string& t = script.text;
  size_t from = 0;
  for (int at; (at = FindText(t, "label", from)) >= 0;) {
    int semicolon = FindText(t, ";", size_t(at));
    if (semicolon < 0) break;
    // "label:start;" names the label "start": the word and one separator go.
    std::string stripped = Stripped(std::string_view(t).substr(size_t(at), size_t(semicolon - at)));
    std::string name = stripped.size() > 6 ? stripped.substr(6) : std::string();
    if (script.systemVars.Find(name) >= 0) {
      platform.MessageBox(st::kErrorCaption, Utf8ToSjis(st::kDuplicateLabel), MessageBoxKind::Error);
      throw EngineExit{-1};
    }
    script.systemVars.Add(name, (path + ":" + std::to_string(semicolon)).c_str());
    from = size_t(semicolon);
    PumpDuringBuild();
  }
  script.cursorOffset = 0;
}

void CEngine::IndexFunctions(const std::string& path) {
  const std::string& t = script.text;
  auto sc = [&](int i) { return static_cast<signed char>(t[size_t(i)]); };
  size_t from = 0;
  for (int brace; (brace = FindText(t, "{", from)) >= 0;) {
    // The header: back over line breaks, tabs and high bytes, then at most one
    // space, then the run of visible bytes before them.
    int p = brace - 1;
    while (p >= 0 && sc(p) < 0x20) --p;
    if (p >= 0 && t[size_t(p)] == ' ') --p;
    int end = p + 1;
    while (p >= 0 && sc(p) > 0x20) --p;
    std::string_view header = std::string_view(t).substr(size_t(p + 1), size_t(end - (p + 1)));
    std::string name(header.substr(0, header.find('(')));
    if (script.systemVars.Find(name) >= 0) {
      platform.MessageBox(st::kErrorCaption, Utf8ToSjis(st::kDuplicateFunction), MessageBoxKind::Error);
      throw EngineExit{-1};
    }
    script.systemVars.Add(name, (path + ":" + std::to_string(brace + 1)).c_str());
    script.cursorOffset = brace + 1;
    from = size_t(brace + 1 + BlockLength(1));
    PumpDuringBuild();
  }
  script.cursorOffset = 0;
}

void CEngine::RunFirstStart() { RunFirstStart("./system.sce"); }

// Statements before a file's first function run at level 0, where a closing
// brace would end the program: a stray one there would end every start before
// the data files are written. It gets the brace message and is passed over.
bool CEngine::StrayBraceAtTopLevel() {
  if (!(script.flags & stmt::kEndClose) || script.depth != 0) return false;
  const std::string& t = script.text;
  size_t at = size_t(std::clamp<int64_t>(script.statementStart, 0, int64_t(t.size())));
  platform.Diag().Note("stray '}' before the first function at " + PlaceInScript(int(at)) + ", passed over");
  platform.MessageBox(script.scriptName, Utf8ToSjis(st::kBraceMismatch), MessageBoxKind::Error);
  return true;
}

void CEngine::RunFirstStart(const std::string& systemScript) {
  struct Building {
    explicit Building(bool& b) : flag(b) { flag = true; }
    ~Building() { flag = false; }
    bool& flag;
  } building(shell.buildingIndex);
  LoadScript(systemScript);
  ResetNesting();
  // The system script runs straight through, without waiting for tasks.
  while (ReadStatement()) {
    if (!StrayBraceAtTopLevel()) RunCurrentStatement();
    PumpDuringBuild();
  }
  FreeScriptText();

  const char* folder = GetSysString("$sys_scriptfolder");
  if (!folder) {
    platform.Diag().Note("the system script sets no $sys_scriptfolder: nothing indexed");
    return;
  }
  for (const std::string& path : ScriptFiles(platform.Files(), folder)) {
    LoadScript(path);
    ResetNesting();
    IndexLabels(path);
    IndexFunctions(path);
    script.readTable.Build(script.text);
    script.readTable.Save(platform.Files(), path);
    FreeScriptText();
  }
}

void CEngine::LoadInitialGlobals(const std::string& path) {
  bool tooLarge = false;
  if (auto file = platform.Files().ReadAll(path, kMaxDataFileBytes, &tooLarge)) {
    CVarList read;
    size_t pos = 0;
    if (read.Read(*file, pos)) {
      script.scopes[0] = std::move(read);
      return;
    }
    platform.Diag().Note("damaged initial globals " + path + ": built again from the scripts");
  } else if (tooLarge) {
    platform.Diag().Note("initial globals " + path + " is larger than " + MiB(kMaxDataFileBytes) +
                         ": built again from the scripts");
  }
  // Each file's statements before its first block give the globals' first
  // values: the first block raises the level and nothing after it runs.
  if (const char* folder = GetSysString("$sys_scriptfolder")) {
    for (const std::string& script_path : ScriptFiles(platform.Files(), folder)) {
      LoadScript(script_path);
      ResetNesting();
      while (ReadStatement()) {
        if (StrayBraceAtTopLevel()) continue;
        ParseStatement(script.statement);
        if (script.depth == 0) {
          TraceStatement(true);
          ExecuteCounted();
        }
        script.tokens.clear();
        PumpDuringBuild();
      }
    }
    FreeScriptText();
  }
  std::vector<uint8_t> block;
  script.scopes[0].Write(block);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) platform.Files().CreateDirectories(path.substr(0, slash));
  if (!platform.Files().WriteAll(path, block)) platform.Diag().Note("cannot write " + path);
}

void CEngine::WriteReadFlags() {
  if (script.scriptName.empty() || script.readTable.entries.empty()) return;
  if (!script.readTable.Save(platform.Files(), script.scriptName))
    TellSaveFailed(CReadTable::FlagPath(script.scriptName));
}

// The spine's names.
void CEngine::ScriptResetLevel() { ResetNesting(); }
bool CEngine::ScriptReadStatement() { return ReadStatement(); }
void CEngine::ScriptExecuteCurrent() { RunCurrentStatement(); }
void CEngine::ScriptFreeText() { FreeScriptText(); }
void CEngine::ScriptCall(const std::string& name) { CallFunction(name); }
bool CEngine::ScriptUpdateTasks() { return UpdateTasks(); }

void CEngine::ScriptRunText(const std::string& line) {
  // A line run from inside a command (a page building itself) must not take
  // the statement away from the command still reading its arguments.
  struct Saved {
    std::string statement;
    std::vector<std::string> tokens;
    bool hasTarget;
    uint32_t flags;
  };
  std::optional<Saved> outer;
  if (script.executing > 0) outer = Saved{script.statement, script.tokens, script.hasTarget, script.flags};

  // A queued line is one statement of its own, as if ended by ';'.
  script.statement.assign(line, 0, std::min(line.size(), kStatementLimit));
  if (line.size() > kStatementLimit && !script.longStatementNoted) {
    script.longStatementNoted = true;
    platform.Diag().Note("queued script line longer than 1023 bytes cut");
  }
  script.flags = stmt::kEndSemicolon;
  ParseStatement(script.statement);
  // A queued line has no place in the script text: offset -1 in the trace.
  TraceStatement(false);
  {
    Counted queued(script.queuedLines);
    ExecuteCounted();
  }
  StreamChoiceTaken(line);
  script.tokens.clear();

  if (outer) {
    script.statement = std::move(outer->statement);
    script.tokens = std::move(outer->tokens);
    script.hasTarget = outer->hasTarget;
    script.flags = outer->flags;
  }
}

}  // namespace sce
