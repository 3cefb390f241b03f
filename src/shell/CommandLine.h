#pragma once
// The command line: sce [GAME_DIR | --game DIR] [--fullscreen] [--scale N] [--verbose]
// [--headless [--input FILE] [--until MS] [--step-ms N] [--audio-out PATH]]
// [--settings FILE] [--log PATH] [--trace PATH] [--dump-vars PATH] [--text-out PATH]
#include <optional>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/Options.h"

namespace sce {

// What --version prints, and the crash log's first lines.
constexpr const char* kVersion = "sce 0.1.0";

// The longest headless run the virtual clock can make: about 34 days.
constexpr int64_t kMaxUntilMs = 3'000'000'000;

struct CommandLine {
  EngineOptions engine;
  HeadlessOptions headless;
  std::string logPath;
  std::string tracePath;
  std::string settingsPath;  // --settings: instead of the per-user file, also headless
  std::string textOutPath;   // --text-out: a JSON line per message and choice
  bool scaleGiven = false;  // the player's settings apply only where the command line is silent
};

// Parses argv. On --help or --version prints and sets exitCode 0; on bad
// arguments (or a malformed input script) prints one error line and sets
// exitCode 2; in both cases returns nothing.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace sce
