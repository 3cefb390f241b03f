#pragma once
// The refusals a newcomer meets before the game starts: one line on standard
// error in English with the system's own Japanese message beside it, the box
// in the window as well, and a distinct exit code.
#include <string>

namespace sce {

class Platform;

// True when the current directory looks like a game: it holds system.sce
// (first start) or the system data that a first start wrote.
bool IsGameDirectory(Platform& platform);

// Prints "sce: <english> (<japanese>)", shows the box (caption "Error") in
// a window of its own when the platform has a display, and returns exitCode.
int RefuseStart(Platform& platform, bool showWindow, const std::string& english, const char* japaneseUtf8,
                int exitCode);

}  // namespace sce
