/*
 * Turns argv into a CommandLine. The options are bound to fields of the result or to locals,
 * parsing fills them, and the locals are then converted and copied in. The input script is read
 * last, so a bad option ends the call before the file is opened. A failure prints one line to
 * standard error and returns nothing, with exitCode 2.
 */
#include "shell/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sce {

// exitCode is written only on the paths that return nothing; after a successful parse it keeps the
// caller's value.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode) {
  CommandLine cl;
  CLI::App app{"sce: plays a visual novel from its original Windows data files.", "sce"};
  app.set_version_flag("--version", kVersion);
  std::string inputPath;
  // -1 lies outside the range --until accepts, so it reaches headless.untilMs only when the option
  // was not given.
  int64_t until = -1;
  int step = 1;
  auto* game = app.add_option("--game", cl.engine.gameDir, "Game directory (default: the current directory)")
                   ->check(CLI::ExistingDirectory);
  // The positional form fills the same string as --game, so giving both is a parse error instead
  // of one silently replacing the other.
  app.add_option("GAME_DIR", cl.engine.gameDir, "Game directory, as --game")
      ->check(CLI::ExistingDirectory)
      ->excludes(game);
  app.add_flag("--fullscreen", cl.engine.fullscreen, "Start in full screen");
  app.add_option("--scale", cl.engine.scale, "Integer window scale (0: fit the window, smooth)")
      ->check(CLI::Range(0, 8));
  app.add_flag("--verbose", cl.engine.verbose, "Print diagnostics to standard error");
  auto* headless = app.add_flag("--headless", cl.engine.headless, "Run without a window on a virtual clock");
  app.add_option("--input", inputPath, "Headless: script of timed input events")
      ->check(CLI::ExistingFile)
      ->needs(headless);
  // The virtual clock starts at a quarter of its 32-bit range and must not
  // wrap to 0 (timers read 0 as "not started"), which bounds a run's length.
  app.add_option("--until", until, "Headless: stop after MS virtual milliseconds (0 to 3000000000)")
      ->check(CLI::Range(int64_t(0), kMaxUntilMs))
      ->needs(headless);
  app.add_option("--step-ms", step, "Headless: virtual milliseconds per main-loop iteration (default 1)")
      ->check(CLI::Range(1, 1000))
      ->needs(headless);
  app.add_option("--audio-out", cl.headless.audioOutPath, "Headless: write the mixed sound to a WAV file")
      ->needs(headless);
  app.add_option("--settings", cl.settingsPath,
                 "Read the player's settings from FILE (headless runs read none without it)")
      ->check(CLI::ExistingFile);
  app.add_option("--log", cl.logPath, "Write message boxes and traces to a file");
  app.add_option("--trace", cl.tracePath, "Write every executed statement to a file");
  app.add_option("--text-out", cl.textOutPath, "Write a JSON line per message shown and choice offered (file or FIFO)");
  app.add_option("--translation", cl.engine.translationPath,
                 "Show the texts of this translation table instead of the game folder's translation/*.tsv")
      ->check(CLI::ExistingFile);
  app.add_option("--dump-vars", cl.engine.dumpVarsPath, "Write the variables to a file when the run ends");
  app.add_option("--stats", cl.engine.statsPath,
                 "Headless: at each title add a line to a file: virtual ms, resident KiB, tasks, widgets, layers")
      ->needs(headless);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    fprintf(stderr, "sce: %s (see sce --help)\n", e.what());
    exitCode = 2;
    return std::nullopt;
  }
  // The value alone cannot tell an explicit --scale 0 from an absent option, so the occurrences
  // are counted.
  cl.scaleGiven = app.count("--scale") > 0;
  cl.headless.untilMs = until;
  cl.headless.stepMs = static_cast<uint32_t>(step);
  if (!inputPath.empty()) {
    // Input scripts are a few lines written by hand or by a test.
    constexpr uintmax_t kMaxInputBytes = uintmax_t(16) << 20;
    std::error_code ec;
    // On failure file_size sets ec and returns the largest uintmax_t, which passes the comparison;
    // the ec test keeps that from being reported as too large. A file of exactly 16777216 bytes is
    // accepted.
    if (std::filesystem::file_size(inputPath, ec) > kMaxInputBytes && !ec) {
      fprintf(stderr, "sce: %s: larger than 16 MiB\n", inputPath.c_str());
      exitCode = 2;
      return std::nullopt;
    }
    std::ifstream in(inputPath, std::ios::binary);
    std::stringstream text;
    // An empty file sets the stream's fail bit here, yet text.str() still gives an empty string,
    // which goes to the parser like any other script.
    text << in.rdbuf();
    std::string error;
    auto script = InputScript::Parse(text.str(), error);
    if (!script) {
      fprintf(stderr, "sce: %s:%s\n", inputPath.c_str(), error.c_str());
      exitCode = 2;
      return std::nullopt;
    }
    cl.headless.input = std::move(*script);
  }
  return cl;
}

}  // namespace sce
