#pragma once
// The statement reader of the script language, as a function of the text
// alone, so that tools find statements at the very offsets the interpreter
// reads them from. A statement ends at ';', '{' or '}'; "//" starts a comment
// to the end of the line; blanks before a statement are passed over; a CR LF
// inside a statement is kept (Print turns it into a line break) and the
// spaces after it are dropped; a double-byte pair is never split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sce {

constexpr size_t kStatementLimit = 1023;

struct StatementCut {
  std::string text;        // at most kStatementLimit bytes
  bool startSet = false;   // start holds the statement's first byte
  int start = 0;           // offset of its first byte, or of its terminator when it is empty
  uint32_t terminator = 0; // stmt::kEndSemicolon, kEndOpen or kEndClose
  size_t next = 0;         // the byte after the terminator
  bool cut = false;        // the statement was longer than the limit
};

// Reads the statement at or after from. False at the end of the text, which
// includes an unterminated last statement (dropped); startSet may still be
// true then, as the reader had begun copying it.
bool CutNextStatement(std::string_view text, size_t from, StatementCut& out);

// The arguments of a statement, from the text after its command's '(':
// a Print keeps its blanks and turns CR LF into "/n"; others lose their
// blanks (text in double quotes keeps them). Every ',' separates arguments
// (also inside quotes); only the very last ')' is dropped.
void AppendArguments(std::string& rest, bool isPrint, std::vector<std::string>& tokens);

}  // namespace sce
