#pragma once
// The doctor's scanner of one script: cuts the text into statements the way
// the runtime's reader does (double-byte pairs kept together, "//" comments,
// the terminators ";" "{" "}") and notes what a game author would want to
// know before running it. Checks that need the whole game (duplicates across
// files, files that must exist) are made by the caller from what it collects.
#include <string>
#include <string_view>
#include <vector>

namespace sce::tool {

struct Finding {
  int line = 0;
  std::string message;
};

struct NamedPlace {
  std::string name;
  int line = 0;
};

struct ScriptScan {
  std::vector<Finding> findings;
  std::vector<NamedPlace> functions;     // function headers at the top level
  std::vector<NamedPlace> labels;        // label statements, named as the index names them
  std::vector<NamedPlace> jumps;         // names given to call and goto
  std::vector<NamedPlace> files;         // arguments that name a data file
  std::vector<NamedPlace> scriptFolder;  // SetSysParam($sys_scriptfolder, X): X
};

// Scans Shift-JIS script text; never fails, whatever the bytes.
ScriptScan ScanScript(std::string_view text);

// True when the extension names a data file a script may refer to (pictures,
// sounds, movies, scripts), compared without regard to case.
bool IsDataFileName(std::string_view name);
bool IsPictureFile(std::string_view name);
bool IsSoundFile(std::string_view name);

}  // namespace sce::tool
