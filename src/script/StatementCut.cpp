/*
 * Cuts script text into statements and splits a statement's argument text into tokens. A caller
 * walks a script by passing each result's next as the following from, until false comes back. Both
 * functions keep no state between calls.
 */
#include "script/StatementCut.h"

#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace sce {

bool CutNextStatement(std::string_view t, size_t from, StatementCut& out) {
  const size_t n = t.size();
  size_t p = from < n ? from : n;
  out.text.clear();
  out.startSet = false;
  out.terminator = 0;
  out.cut = false;
  auto skipBlanks = [&] {
    while (p < n && IsBlank(t[p])) ++p;
  };
  auto skipSpaces = [&] {
    while (p < n && (t[p] == ' ' || t[p] == '\t')) ++p;
  };
  auto copy = [&](size_t at, size_t len) {
    if (!out.startSet) out.start = int(at);
    out.startSet = true;
    // A statement longer than the buffer is cut; a double-byte pair is never split.
    if (out.text.size() + len <= kStatementLimit)
      out.text.append(t.substr(at, len));
    else
      out.cut = true;
  };
  skipBlanks();
  if (p >= n) return false;
  for (;;) {
    if (p >= n) return false;  // an unterminated last statement is dropped
    const char c = t[p];
    if (IsDoubleByteAt(t, p)) {
      copy(p, 2);
      p += 2;
    } else if (c == '\r') {
      if (!out.startSet) {
        skipBlanks();
      } else {
        // CR LF is copied as one unit, so the length limit cannot halve it and Print later finds
        // it whole.
        const bool pair = p + 1 < n && t[p + 1] == '\n';
        copy(p, pair ? 2 : 1);
        p += pair ? 2 : 1;
        skipSpaces();
      }
    } else if (c == '/' && p + 1 < n && t[p + 1] == '/') {
      while (p < n && t[p] != '\n') ++p;
      // This also passes the line break, so a comment inside a statement joins its lines: "a //
      // x", then "  b;" on the next line, gives "a b".
      skipBlanks();
    } else if (c == ';' || c == '{' || c == '}') {
      out.terminator = c == ';' ? stmt::kEndSemicolon : c == '{' ? stmt::kEndOpen : stmt::kEndClose;
      if (!out.startSet) {
        out.start = int(p);
        out.startSet = true;
      }
      break;
    } else {
      copy(p, 1);
      ++p;
    }
  }
  // For "ab;c" read from 0, the terminator is at 2 and next is 3.
  out.next = p + 1;
  return true;
}

void AppendArguments(std::string& rest, bool isPrint, std::vector<std::string>& tokens) {
  if (isPrint)
    ReplaceText("\r\n", "/n", rest);
  else
    StripBlanks(rest);
  size_t from = 0;
  for (;;) {
    const size_t comma = rest.find(',', from);
    if (comma == std::string::npos) break;
    tokens.emplace_back(rest, from, comma - from);
    from = comma + 1;
  }
  size_t end = rest.size();
  // The guard keeps an empty last argument from reading before its start. One token is added even
  // for ")" alone, and it is empty; "a,b)" gives "a" and "b".
  if (end > from && rest[end - 1] == ')') --end;
  tokens.emplace_back(rest, from, end - from);
}

}  // namespace sce
