#pragma once
// A statement that runs on into the command of its next line because the ";"
// that should end it is missing: "Wait(10)\r\n  PlayBgm(x);" is one statement
// to the reader, the Wait with a strange argument and no PlayBgm at all. The
// runtime notes it where it happens; the asset tool's doctor reports it
// before the game is run.
#include <string>
#include <string_view>
#include <vector>

namespace sce {

struct MergedCommand {
  int line = 0;      // the statement's line (0: its first) on which the command starts
  size_t offset = 0;  // offset of the command's name in the statement text
  std::string name;  // as written
};

// Print, a control keyword or a command, compared without regard to case.
bool IsStatementName(std::string_view name);

// The commands that begin a continuation line of statementText (a statement
// as the reader cut it: line breaks kept, the indentation after them gone or
// not), each a name directly followed by "(".
std::vector<MergedCommand> FindMergedCommands(std::string_view statementText);

}  // namespace sce
