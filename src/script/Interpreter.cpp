// The interpreter: one statement at a time, straight from the text. Blocks
// are found by counting braces, loops jump back by offset, calls and returns
// jump by script address; the bookkeeping of open blocks lives in ordinary
// variables of each level's scope.
#include "platform/TextCodec.h"
#include "script/Expression.h"
#include "script/ScriptMessages.h"
#include "script/ScriptText.h"
#include "shell/Engine.h"

namespace sce {

namespace st = script_texts;

namespace {

// Shows the evaluator's complaints as the player sees them.
class BoxSink final : public ExprSink {
 public:
  explicit BoxSink(CEngine& engine) : engine_(engine) {}
  void Report(ExprMessage m) override {
    switch (m) {
      case ExprMessage::kSyntax:
        engine_.platform.MessageBox(st::kErrorCaption, Utf8ToSjis(st::kSyntaxError), MessageBoxKind::Error);
        break;
      case ExprMessage::kBadOperator:
        engine_.platform.MessageBox("", Utf8ToSjis(st::kBadResult), MessageBoxKind::Error);
        break;
      case ExprMessage::kTooLong:
        if (engine_.script.longExpressionNoted) break;
        engine_.script.longExpressionNoted = true;
        engine_.platform.Diag().Note("expression longer than 259 bytes cut in " +
                                     SjisToUtf8(engine_.script.scriptName) + ":" +
                                     std::to_string(engine_.script.statementStart));
        break;
    }
  }

 private:
  CEngine& engine_;
};

}  // namespace

int CEngine::EvalExpression(const std::string& text) {
  BoxSink sink(*this);
  return sce::EvalExpression(text, &sink);
}

// A lowercase "0x" prefix goes to the hex reader and numeric text straight to the evaluator; other
// text first has its system variables substituted, in a copy, because IntArg passes the
// statement's own token.
int CEngine::EvalInt(const std::string& text) {
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') return ParseHex(std::string_view(text).substr(2));
  if (IsNumericText(text)) return EvalExpression(text);
  std::string copy = text;
  SubstituteSystem(copy);
  return EvalExpression(copy);
}

int CEngine::IntArg(int i) {
  if (i < 0 || size_t(i) >= script.tokens.size()) return 0;
  // Token 0 is the assignment target, which ParseStatement leaves empty when there is none; the
  // name and the arguments follow from token 1 on.
  if (i == 0 && !script.hasTarget) return 0;
  return EvalInt(script.tokens[size_t(i)]);
}

const char* CEngine::StrArg(int i) {
  if (i < 0 || size_t(i) >= script.tokens.size()) return nullptr;
  if (i == 0 && !script.hasTarget) return nullptr;
  return script.tokens[size_t(i)].c_str();
}

int CEngine::ArgCount() { return int(script.tokens.size()); }

// The "scope" entry tells on which level the running function began: a plain block copies it from
// the level around it, a call sets its own depth. A call landing on level 4 stores 4, and an if
// block inside it, on level 5, stores 4 too. On false the depth is unchanged.
bool CEngine::PushLevel(bool newFunction) {
  if (script.depth >= kLevels - 1) {
    platform.MessageBox(Utf8ToSjis(st::kWarningCaption), Utf8ToSjis(st::kNestingTooDeep), MessageBoxKind::Warning);
    return false;
  }
  int base = script.scopes[size_t(script.depth)].GetInt("scope");
  ++script.depth;
  CVarList& scope = script.scopes[size_t(script.depth)];
  scope.Clear();
  if (newFunction) base = script.depth;
  scope.Set("scope", IntText(base).c_str());
  return true;
}

void CEngine::PopLevel() {
  script.scopes[size_t(script.depth)].Clear();
  if (--script.depth < 0) {
    // More levels left than entered: the program ends in order.
    script.depth = 0;
    Shutdown();
    throw EngineExit{0};
  }
}

// Measures from the cursor to just behind the brace that closes count blocks already open. With
// the cursor at the start of "a;} b" and count 1 the result is 3. Without such a brace the rest of
// the text is returned, so the caller lands at its end.
int CEngine::BlockLength(int count) {
  const std::string& t = script.text;
  const size_t start = size_t(std::clamp<int64_t>(script.cursorOffset, 0, int64_t(t.size())));
  for (size_t p = start; p < t.size();) {
    // The second byte of a Shift-JIS character can have the value of a brace, so such pairs are
    // stepped over whole.
    if (IsDoubleByteAt(t, p)) {
      p += 2;
      continue;
    }
    char c = t[p++];
    if (c == '{') {
      ++count;
    } else if (c == '}' && --count == 0) {
      return int(p - start);
    }
  }
  // In the program index the open brace is the place; in play, the statement that looked for its end.
  NoteAtStatement("braces do not match: no \"}\" closes the block", script.executing > 0 ? -1 : int(start) - 1);
  platform.MessageBox(script.scriptName, Utf8ToSjis(st::kBraceMismatch), MessageBoxKind::Error);
  return int(t.size() - start);
}

void CEngine::SkipBlocks(int count) {
  int length = BlockLength(count);
  for (int i = 0; i < count; ++i) PopLevel();
  script.cursorOffset += length;
}

// Takes "file:offset" or a bare offset in the current text; loops store the bare form, calls and
// labels the long one. The cursor is set last because loading a script puts it back to 0.
void CEngine::JumpTo(const std::string& address) {
  int colon = FindText(address, ":");
  int offset;
  if (colon < 0) {
    offset = LeadingInt(address);
  } else if (colon == 0) {
    // No file: the return address of a call made before any script was
    // loaded (Title on a start from the system data). The script ends there
    // instead of failing to open a file without a name.
    FreeScriptText();
    offset = 0;
  } else {
    LoadScript(address.substr(0, size_t(colon)));
    offset = LeadingInt(std::string_view(address).substr(size_t(colon) + 1));
  }
  script.cursorOffset = std::clamp(offset, 0, int(script.text.size()));
}

void CEngine::CallFunction(const std::string& name) {
  const char* found = script.systemVars.GetString(name);
  if (!found) {
    NoteAtStatement("call to a missing function \"" + SjisToUtf8(name) + "\"");
    platform.MessageBox(name, Utf8ToSjis(st::kFunctionNotFound), MessageBoxKind::Error);
    return;
  }
  std::string address = found;
  // The cursor already stands behind the call statement, so the caller resumes there. Before any
  // script is loaded this reads ":0", the form that JumpTo takes as the end.
  std::string back = script.scriptName + ":" + std::to_string(script.cursorOffset);
  if (CallHook hook = script.commands.GetCallHook()) hook(*this, name);
  if (!PushLevel(true)) return;
  script.scopes[size_t(script.depth)].Set("call", back.c_str());
  JumpTo(address);
}

void CEngine::GotoLabel(const char* name) {
  const char* found = name ? script.systemVars.GetString(name) : nullptr;
  if (!found) {
    NoteAtStatement(std::string("goto to a missing label \"") + SjisToUtf8(name ? name : "") + "\"");
    platform.MessageBox(st::kErrorCaption, Utf8ToSjis(st::kLabelNotFound), MessageBoxKind::Error);
    return;
  }
  JumpTo(std::string(found));
}

bool CEngine::UpdateTasks() {
  // Both updates run on every call; joined in a single || expression, the tasks would be skipped
  // whenever a widget reported true.
  bool widgets = InputUpdate();
  bool tasks = TasksUpdate();
  return widgets || tasks;
}

void CEngine::Dispatch() {
  const int index = int(script.flags & stmt::kIndexMask);
  if (CommandHandler h = script.commands.Handler(index)) {
    h(*this, CommandArgs(*this, index));
  } else if (script.commands.FirstMissing(index)) {
    platform.Diag().Note(std::string("command ") + kCommandNames[size_t(index)] + " has no handler yet");
  }
}

namespace {

// The nearest level at or below depth whose scope has the entry, or 0.
int NearestLevelWith(const ScriptState& s, std::string_view entry) {
  for (int d = s.depth; d >= 0; --d)
    if (s.scopes[size_t(d)].Find(entry) >= 0) return d;
  return 0;
}

}  // namespace

void CEngine::ExecuteStatement() {
  ScriptState& s = script;
  // Stays bound to the level the statement started on, even after enterBlock has raised the depth.
  // So "if" is stored beside the block, where a following else finds it, and not inside it.
  CVarList& scope = s.scopes[size_t(s.depth)];

  if (s.flags & stmt::kEndClose) {
    // Any text before the brace is not executed: the brace only ends the block.
    if (int i = scope.Find("while"); i >= 0) {
      // The loop's level stays open: the jump goes back to the while statement, which tests its
      // condition again on this same level.
      const char* loop = scope.ValueAt(i);
      JumpTo(loop ? loop : "");
      return;
    }
    if (int i = scope.Find("call"); i >= 0) {
      const char* back = scope.ValueAt(i);
      JumpTo(back ? back : "");
    }
    PopLevel();
    return;
  }
  if (s.flags & stmt::kPrint) {
    if (CommandHandler h = s.commands.PrintHandler())
      h(*this, CommandArgs(*this, -1));
    else if (s.commands.FirstMissing(-1))
      platform.Diag().Note("Print has no handler yet");
    return;
  }
  // A block the level limit refuses is passed over whole.
  auto enterBlock = [&] {
    if (PushLevel(false)) return true;
    s.cursorOffset += BlockLength(1);
    return false;
  };
  if (s.flags & stmt::kKeyword) {
    const CommandArgs args(*this, -1);
    switch (int(s.flags & stmt::kIndexMask)) {
      case kIf: {
        int v = args.Int(0);
        scope.Set("if", IntText(v).c_str());
        // The block is entered even when it is to be skipped, because SkipBlocks pops one level
        // for each brace it passes.
        if (enterBlock() && v == 0) SkipBlocks(1);
        break;
      }
      case kElse: {
        int v = scope.GetInt("if");
        if (enterBlock() && v != 0) SkipBlocks(1);
        break;
      }
      case kElseIf: {
        // Once a branch was taken, its nonzero value stays and later conditions are not evaluated.
        // For if(0), elseif(2), else the entry goes from 0 to 2, and the else block is skipped.
        if (scope.GetInt("if") != 0) {
          if (enterBlock()) SkipBlocks(1);
        } else {
          int v = args.Int(0);
          scope.Set("if", IntText(v).c_str());
          if (enterBlock() && v == 0) SkipBlocks(1);
        }
        break;
      }
      case kSw: {
        int v = args.Int(0);
        if (!enterBlock()) break;
        CVarList& inner = s.scopes[size_t(s.depth)];
        // Both entries go on the inner level, where the case statements run. With the cursor at
        // 100 and 40 bytes up to and including the closing brace, "endsw" is 140.
        inner.Set("sw", IntText(v).c_str());
        inner.Set("endsw", IntText(s.cursorOffset + BlockLength(1)).c_str());
        break;
      }
      case kCase: {
        if (args.Int(0) == scope.GetInt("sw")) break;
        // A case body ends at the next "case" of the text: no default, no fall-through.
        int next = FindText(s.text, "case", size_t(s.cursorOffset));
        if (next < 0 || next >= scope.GetInt("endsw"))
          SkipBlocks(1);
        else
          s.cursorOffset = next;
        break;
      }
      case kWhile: {
        const int start = s.statementStart;
        int i = scope.Find("while");
        // The statement's own offset tells a repeat from a first arrival. A while at 200 opens a
        // level and stores 200 there; coming back from its closing brace it finds 200 and only
        // tests the condition. A nested while at 240 also finds 200, which is not its own offset,
        // and opens another level.
        if (i < 0 || scope.GetIntAt(i) != start) {
          if (!enterBlock()) break;
          if (args.Has(0) && args.Int(0) != 0)
            s.scopes[size_t(s.depth)].Set("while", IntText(start).c_str());
          else
            SkipBlocks(1);
        } else if (args.Int(0) == 0) {
          SkipBlocks(1);
        }
        break;
      }
      case kBreak: {
        int n = NearestLevelWith(s, "while");
        // At depth 5 with the loop on level 3, three braces are passed and levels 5, 4 and 3 are
        // popped.
        SkipBlocks(s.depth - n + 1);
        break;
      }
      case kGoto:
        GotoLabel(args.Str(0));
        break;
      case kCall:
        if (const char* name = args.Str(0))
          CallFunction(name);
        else
          CallFunction("");
        break;
      case kReturn: {
        int n = NearestLevelWith(s, "call");
        int i = s.scopes[size_t(n)].Find("call");
        if (i < 0) {
          SkipBlocks(s.depth + 1);
          break;
        }
        const char* back = s.scopes[size_t(n)].ValueAt(i);
        // Copied before the pops, which clear the scope the pointer belongs to.
        std::string address = back ? back : "";
        for (int levels = s.depth - n + 1; levels > 0; --levels) PopLevel();
        JumpTo(address);
        break;
      }
      default:
        break;
    }
    return;
  }
  if (s.flags & stmt::kEndOpen) {
    enterBlock();
    return;
  }
  // For "$a=Random(6)" the handler runs first and queues its result; the assignment below then
  // stores the word Random in $a until the queued line replaces it. A value that a handler set
  // directly would be overwritten there.
  if (s.flags & stmt::kCommand) Dispatch();
  if (!(s.flags & (stmt::kCommand | stmt::kAssignment)) && s.tokens.size() >= 2 && !s.tokens[1].empty() &&
      s.tokens[1].rfind("label", 0) != 0)
    NoteAtStatement("unknown command \"" + SjisToUtf8(s.tokens[1]) + "\"");
  if ((s.flags & stmt::kAssignment) && s.hasTarget && s.tokens.size() >= 2) {
    const std::string target = s.tokens[0];
    const std::string& v = s.tokens[1];
    if (IsNumericText(v)) {
      SetVarInt(target, EvalExpression(v));
    } else if (v.find('$') != std::string::npos) {
      std::string copy = v;
      SetVar(target, SubstituteSystem(copy) ? copy.c_str() : v.c_str());
    } else {
      SetVar(target, v.c_str());
    }
  }
}

}  // namespace sce
