#pragma once
// State the script subsystem keeps inside the engine: the loaded script and
// its read position, the current statement and its tokens, the nesting
// levels, the variable lists, the read-text table and the command table.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "script/CommandTable.h"
#include "script/ReadTable.h"
#include "script/ScriptPlace.h"
#include "script/StatementCut.h"
#include "script/VarList.h"

namespace sce {

// Statement flags: the keyword or command index in the low 16 bits.
namespace stmt {
constexpr uint32_t kIndexMask = 0x0000FFFF;
constexpr uint32_t kEndSemicolon = 0x01000000;
constexpr uint32_t kAssignment = 0x02000000;
constexpr uint32_t kPrint = 0x04000000;
constexpr uint32_t kDollar = 0x08000000;
constexpr uint32_t kCommand = 0x10000000;
constexpr uint32_t kKeyword = 0x20000000;
constexpr uint32_t kEndOpen = 0x40000000;
constexpr uint32_t kEndClose = 0x80000000;
constexpr uint32_t kTerminators = kEndSemicolon | kEndOpen | kEndClose;
}  // namespace stmt

constexpr int kLevels = 64;

struct ScriptState {
  std::string scriptName;  // path of the loaded script as it was found
  std::string text;        // its bytes (up to the first NUL); empty when freed
  int cursorOffset = 0;    // the next byte to read: text[cursorOffset]
  std::string statement;   // the current statement's text, at most 1023 bytes
  int statementStart = 0;  // offset of its first byte
  // Token 0 is the assignment target (absent: hasTarget false), token 1 the
  // command or keyword name, then the arguments. Empty for an empty statement.
  std::vector<std::string> tokens;
  bool hasTarget = false;
  LineIndex lines;        // lines of text, for the places diagnostics and the trace name
  int queuedLines = 0;    // lines given as text being run: their statement has no place in text
  std::string parseBuffer;  // the parser's work text, kept to spare an allocation per statement
  uint32_t flags = 0;
  int depth = 0;
  int executing = 0;  // statements being executed (a command may run a line of its own)

  CReadTable readTable;
  CVarList systemVars;  // settings, flags and the program index
  std::array<CVarList, kLevels> scopes;
  CommandTable commands;  // filled by the engine's constructor

  // Texts of recently loaded script files, reused while the file's size and
  // modification time are unchanged (calls and returns reload files often).
  struct CachedScript {
    std::string path;
    int64_t size = 0;
    int64_t modified = 0;
    std::string text;
  };
  std::vector<CachedScript> textCache;

  // Diagnostics reported once per run.
  bool substitutionBoundNoted = false;
  bool longStatementNoted = false;
  bool longExpressionNoted = false;
  bool saveFailureTold = false;  // the player was told that system data or read flags could not be written
  // Place and kind of the statements already reported (an unknown command,
  // a missing file or call/goto target, ...), so a loop reports each once.
  std::set<std::string> placesNoted;
};

}  // namespace sce
