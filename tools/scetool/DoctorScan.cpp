/*
 * Cuts one script's text into statements and turns them into findings and lists of named places.
 * ScanScript walks the bytes once, gathering a Statement until a ";", "{" or "}" ends it, then
 * passes it to CheckStatement with the number of braces open at that moment. CheckStatement sorts
 * it into a function header, a label, an assignment or a command, and appends to the shared
 * ScriptScan. Text that never meets a terminator does not reach CheckStatement and yields only a
 * finding.
 */
#include "DoctorScan.h"

#include <algorithm>
#include <cctype>

#include "script/CommandTable.h"
#include "script/DrawModes.h"
#include "script/MergedStatement.h"
#include "script/ScriptText.h"

namespace sce::tool {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 0x7F become where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string ExtensionOf(std::string_view name) {
  size_t dot = name.find_last_of('.');
  size_t slash = name.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
  return Lower(name.substr(dot));
}

struct Statement {
  std::string text;  // as read: CR LF pairs kept, the indentation after them dropped
  int line = 0;      // line of its first byte
  // Stays 0 until ScanScript ends the statement.
  char terminator = 0;
};

// The text before the first "(", stripped of blanks.
std::string NameOf(std::string_view text) {
  size_t paren = text.find('(');
  // Without a "(", find gives npos and substr takes the whole text, so a bare word is its own
  // name.
  return Stripped(text.substr(0, paren));
}

// The arguments of text: cut at every "," after the first "(", the last ")" dropped, each stripped.
std::vector<std::string> ArgumentsOf(std::string_view text) {
  std::vector<std::string> args;
  size_t paren = text.find('(');
  if (paren == std::string_view::npos) return args;
  std::string_view rest = text.substr(paren + 1);
  size_t close = rest.find_last_of(')');
  // The ")" goes only when nothing but blanks follows it; otherwise it stays part of the last
  // argument.
  if (close != std::string_view::npos && Stripped(rest.substr(close + 1)).empty()) rest = rest.substr(0, close);
  size_t start = 0;
  while (true) {
    size_t comma = rest.find(',', start);
    // The piece after the last comma is pushed too, so "F()" gives one empty argument, not none.
    // Callers therefore test args[0] for emptiness as well as args.
    args.push_back(Stripped(rest.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return args;
}

// A continuation line of a statement that starts a command of its own: the
// line before it lacks its ";".
void CheckMerged(const Statement& s, ScriptScan& scan) {
  for (const MergedCommand& merged : FindMergedCommands(s.text))
    scan.findings.push_back(
        {s.line + merged.line - 1, "missing \";\": the statement runs on into " + merged.name + "( on the next line"});
}

void CheckStatement(const Statement& s, int depth, ScriptScan& scan) {
  std::string_view text = s.text;
  std::string stripped = Stripped(text);
  if (stripped.empty()) return;
  if (s.terminator == '{') {
    // depth leaves out the brace that ends this statement, so 0 means a header outside every
    // block. Headers of inner blocks are neither recorded nor checked.
    if (depth == 0) scan.functions.push_back({NameOf(text), s.line});
    return;
  }
  // Labels are found by the index wherever the word stands; a label statement is only that.
  if (stripped.rfind("label", 0) == 0 && s.terminator == ';') {
    // Position 6 is past the five letters of "label" and the one character after them: "label
    // start" gives "start", and a bare "label" an empty name.
    scan.labels.push_back({stripped.size() > 6 ? stripped.substr(6) : "", s.line});
    return;
  }
  // For "$x = Foo(a)" only " Foo(a)" after the first "=" is examined as a command. Without an "="
  // there is nothing to look up.
  bool assignment = stripped[0] == '$';
  if (assignment) {
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) return;
    text = text.substr(equals + 1);
  }
  std::string name = NameOf(text);
  bool print = EqualsNoCase(name, "Print");
  // Takes the whole statement rather than the cut text, because merged line numbers count from the
  // statement's start. Print skips this check and those below.
  if (!print) CheckMerged(s, scan);
  if (print || name.empty()) return;
  int keyword = FindKeyword(name);
  int command = FindCommand(name);
  if (keyword < 0 && command < 0) {
    // An assignment's value may be an expression; a plain statement must be a command.
    if (!assignment) scan.findings.push_back({s.line, "unknown command \"" + name + "\""});
    return;
  }
  std::vector<std::string> args = ArgumentsOf(text);
  // Only literal names are collected: a target that starts with "$" or contains ":" is left out.
  if ((keyword == kCall || keyword == kGoto) && !args.empty() && !args[0].empty() && args[0][0] != '$' &&
      args[0].find(':') == std::string::npos)
    scan.jumps.push_back({args[0], s.line});
  for (const std::string& arg : args) {
    if (arg.rfind("DRAW_", 0) == 0 && FindDrawMode(arg) < 0)
      scan.findings.push_back({s.line, "unknown draw mode \"" + arg + "\""});
    // An argument with "$" anywhere in it is not a fixed file name, so it is not collected.
    if (arg.find('$') == std::string::npos && IsDataFileName(arg)) scan.files.push_back({arg, s.line});
  }
  if (EqualsNoCase(name, "SetSysParam") && args.size() >= 2 && EqualsNoCase(args[0], "$sys_scriptfolder"))
    scan.scriptFolder.push_back({args[1], s.line});
}

}  // namespace

bool IsPictureFile(std::string_view name) {
  std::string ext = ExtensionOf(name);
  return ext == ".gfb" || ext == ".gef" || ext == ".bmp" || ext == ".jpg";
}

bool IsSoundFile(std::string_view name) {
  std::string ext = ExtensionOf(name);
  return ext == ".ogg" || ext == ".wav";
}

bool IsDataFileName(std::string_view name) {
  std::string ext = ExtensionOf(name);
  return IsPictureFile(name) || IsSoundFile(name) || ext == ".sce" || ext == ".scb" || ext == ".mpg" || ext == ".avi";
}

ScriptScan ScanScript(std::string_view text) {
  ScriptScan scan;
  std::vector<int> open;  // lines of the braces still open
  Statement s;
  int line = 1;
  bool started = false;
  // Ends the current statement and resets the state for the next one. With nothing gathered, as
  // for a lone "}", the statement takes the terminator's own line.
  auto finish = [&](char terminator) {
    s.terminator = terminator;
    if (!started) s.line = line;
    CheckStatement(s, static_cast<int>(open.size()), scan);
    s = Statement{};
    started = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Both bytes are taken at once because the second byte of a Shift-JIS character can equal "{"
    // or "}" and would otherwise end the statement.
    if (IsDoubleByteAt(text, i)) {
      if (!started) s.line = line;
      started = true;
      s.text.append(text.substr(i, 2));
      ++i;
      continue;
    }
    if (c == '\0') break;  // the runtime's text ends at its first NUL
    // Stops just before the line break, so the main loop still sees it and counts the line.
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '\n') ++line;
    if (c == ';') {
      finish(';');
    } else if (c == '{') {
      // Must run before the push, or a top-level header would be seen at depth 1 and not be
      // recorded as a function.
      finish('{');
      open.push_back(line);
    } else if (c == '}') {
      finish('}');
      if (open.empty())
        scan.findings.push_back({line, "\"}\" with no \"{\" open"});
      else
        open.pop_back();
    } else {
      // Leading blanks are skipped so that s.line is the line of the first real character.
      if (!started && IsBlank(c)) continue;
      if (!started) s.line = line;
      started = true;
      s.text += c;
      if (c == '\n') {
        while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t')) ++i;
      }
    }
  }
  if (started && !Stripped(s.text).empty())
    scan.findings.push_back({s.line, "the last statement has no \";\" and is dropped"});
  // These come after all other findings, so the list is not sorted by line.
  for (int at : open) scan.findings.push_back({at, "\"{\" never closed"});
  return scan;
}

}  // namespace sce::tool
