#pragma once
// The crash log: a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL)
// writes a short report to the player's state folder ($XDG_STATE_HOME/sce/,
// ~/.local/state/sce/) and the signal is raised again, so the process still
// ends as it would have (a core file, the shell's message).
//
// The handler only copies buffers prepared beforehand and calls write(2):
// what it reports (version, game folder, script position, the last log
// lines) is kept up to date in fixed-size buffers while the game runs.
#include <string>
#include <string_view>

namespace sce::crashlog {

// Where reports go: $XDG_STATE_HOME/sce, else ~/.local/state/sce; empty
// when neither is set.
std::string Folder();

// Installs the handlers; the report will be folder/crash-<pid>.txt (the
// folder is made now). False, with nothing installed, when the folder cannot
// be made.
bool Install(const std::string& folder, std::string_view version, std::string_view gameFolder);

// The script being run (UTF-8) and the offset of its current statement.
void SetScript(std::string_view nameUtf8);
void SetOffset(int offset);

// One line of the log (diagnostics, traces of the game, boxes), kept among the last few.
void Remember(std::string_view kind, std::string_view line);

// The report file of this process, once installed.
std::string ReportPath();

}  // namespace sce::crashlog
