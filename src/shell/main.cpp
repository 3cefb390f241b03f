// Process entry: the command line, the game directory, the single-instance
// lock, the window, the engine and its main loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "graphics/surface/SurfaceMemory.h"
#include "platform/CrashLog.h"
#include "platform/InstanceLock.h"
#include "platform/TextCodec.h"
#include "save/DataLocation.h"
#include "script/ScriptMessages.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WindowPlace.h"
#include "shell/CommandLine.h"
#include "shell/Engine.h"
#include "shell/ExitCodes.h"
#include "shell/FirstContact.h"
#include "shell/GameTitle.h"
#include "shell/UserSettings.h"
#include "shell/Texts.h"

namespace {

// Paths named on the command line are the caller's, taken before the process
// moves into the game directory.
std::string Absolute(const std::string& p) {
  // Empty means the option was not given; the checks in main test for that, so it has to stay
  // empty.
  if (p.empty()) return p;
  std::error_code ec;
  return std::filesystem::absolute(p, ec).string();
}

// The files a run writes at its end are tried at its start, so that a run
// whose results cannot be written fails at once instead of after the play.
bool Writable(const std::string& path) {
  std::error_code ec;
  bool existed = std::filesystem::exists(path, ec);
  // Append mode creates a missing file but does not truncate an existing one, so results of an
  // earlier run survive the test.
  FILE* f = fopen(path.c_str(), "ab");
  if (!f) return false;
  fclose(f);
  // Removes the empty file the test itself made, and only that one.
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sce;
  int exitCode = 0;
  auto cl = ParseCommandLine(argc, argv, exitCode);
  // No command line to run with: ParseCommandLine has set the exit code already.
  if (!cl) return exitCode;

  // The settings path is left as given, because that file is read before the directory change.
  cl->logPath = Absolute(cl->logPath);
  cl->tracePath = Absolute(cl->tracePath);
  cl->textOutPath = Absolute(cl->textOutPath);
  cl->engine.dumpVarsPath = Absolute(cl->engine.dumpVarsPath);
  cl->engine.translationPath = Absolute(cl->engine.translationPath);
  cl->engine.statsPath = Absolute(cl->engine.statsPath);
  cl->headless.audioOutPath = Absolute(cl->headless.audioOutPath);
  for (auto& ev : cl->headless.input.events) ev.path = Absolute(ev.path);

  if (!cl->engine.dumpVarsPath.empty() && !Writable(cl->engine.dumpVarsPath)) {
    fprintf(stderr, "sce: cannot write the variable dump %s\n", cl->engine.dumpVarsPath.c_str());
    return exitcode::kUsage;
  }
  if (!cl->engine.statsPath.empty() && !Writable(cl->engine.statsPath)) {
    fprintf(stderr, "sce: cannot write the statistics %s\n", cl->engine.statsPath.c_str());
    return exitcode::kUsage;
  }

  // The player's settings: the file --settings names or, in a window, the
  // per-user file. Headless runs leave the per-user file out, so that they
  // repeat exactly on any machine.
  const bool settingsNamed = !cl->settingsPath.empty();
  std::vector<std::string> settingsErrors;
  UserSettings settings = LoadUserSettings(
      settingsNamed ? cl->settingsPath : cl->engine.headless ? std::string() : UserSettingsPath(), settingsErrors,
      settingsNamed);
  // Faulty settings are reported but do not stop the start.
  for (const std::string& e : settingsErrors) fprintf(stderr, "sce: %s; left at its default\n", e.c_str());
  cl->engine.keys = settings.keys;
  cl->engine.limitFlashes = settings.limitFlashes;
  cl->engine.selfVoicing = settings.selfVoicing;
  cl->engine.textScale = settings.textScale;
  // 0 means the setting was not given and the default budget stays. The shift turns MiB into
  // bytes: 256 becomes 268,435,456.
  if (settings.pictureMemoryMiB > 0) SurfaceMemory::SetBudget(size_t(settings.pictureMemoryMiB) << 20);

  std::unique_ptr<Platform> platform;
  if (cl->engine.headless) {
    auto headless = std::make_unique<HeadlessPlatform>(cl->headless);
    // AudioOut() is asked through the HeadlessPlatform pointer, so the check has to come before
    // the move, which leaves that pointer null.
    if (!cl->headless.audioOutPath.empty() && !headless->AudioOut().Ok()) {
      fprintf(stderr, "sce: cannot write the audio file %s\n", cl->headless.audioOutPath.c_str());
      return exitcode::kUsage;
    }
    platform = std::move(headless);
  } else {
    std::string whyNot;
    // The settings' scale applies only when the command line gave none; for full screen, a true
    // from either is enough.
    if (!cl->scaleGiven && settings.scale) cl->engine.scale = *settings.scale;
    cl->engine.fullscreen = cl->engine.fullscreen || settings.fullscreen;
    SdlOptions sdl{cl->engine.fullscreen, cl->engine.scale, cl->engine.verbose};
    sdl.audioDevice = settings.audioDevice;
    sdl.audioFrames = settings.audioFrames;
    sdl.windowPlacePath = WindowPlacePath(cl->engine.gameDir);
    platform = CreateSdlPlatform(sdl, &whyNot);
    if (!platform) {
      fprintf(stderr, "sce: no display (%s); use --headless to run without a window (%s)\n", whyNot.c_str(),
              texts::kNoDisplay);
      return exitcode::kNoDisplay;
    }
  }
  Diagnostics& diag = platform->Diag();
  diag.SetVerbose(cl->engine.verbose);
  // The diagnostics belong to the platform, so the log and trace can open only now; earlier
  // failures go to stderr alone.
  if (!cl->logPath.empty() && !diag.OpenLog(cl->logPath)) {
    fprintf(stderr, "sce: cannot write the log file %s\n", cl->logPath.c_str());
    return exitcode::kUsage;
  }
  if (!cl->tracePath.empty() && !diag.OpenTrace(cl->tracePath)) {
    fprintf(stderr, "sce: cannot write the trace file %s\n", cl->tracePath.c_str());
    return exitcode::kUsage;
  }
  if (!cl->textOutPath.empty() && !platform->TextOut().Open(cl->textOutPath)) {
    fprintf(stderr, "sce: cannot write the text stream %s: %s\n", cl->textOutPath.c_str(),
            platform->TextOut().Error().c_str());
    return exitcode::kUsage;
  }
  // From here on relative paths mean the game's folder. The command line's output paths were made
  // absolute beforehand, and the lock on "." below depends on this step.
  if (!platform->Files().ChangeDirectory(cl->engine.gameDir)) {
    fprintf(stderr, "sce: cannot enter the game directory %s\n", cl->engine.gameDir.c_str());
    return exitcode::kUsage;
  }
  PlaceDataFolders(*platform);
  {
    std::error_code ec;
    const std::string where = std::filesystem::current_path(ec).string();
    // A crash log that cannot be set up is noted and the game still runs.
    if (!crashlog::Install(crashlog::Folder(), kVersion, where))
      diag.Note("the crash log has no folder to write to: " + crashlog::Folder());
  }

  const bool window = !cl->engine.headless;
  // Checked before the lock and the cleanup, so that neither touches a folder that is not a game.
  if (!IsGameDirectory(*platform)) {
    return RefuseStart(*platform, window,
                       "not a game folder: " + cl->engine.gameDir + " has no system.sce and no script folder",
                       script_texts::kCannotOpenScript, exitcode::kNotAGame);
  }
  // Declared in main's own scope, so the lock is held until main returns, after the engine is
  // gone. It covers this game's folder only; another game can run beside it.
  InstanceLock lock;
  bool locked = lock.Acquire(".");
  // The lock may report a problem even when it was acquired, so this is noted in both cases.
  if (!lock.Problem().empty()) diag.Note(lock.Problem());
  if (!locked) {
    return RefuseStart(*platform, window, "already running: " + cl->engine.gameDir + " is played by another sce",
                       texts::kAlreadyRunning, exitcode::kAlreadyRunning);
  }
  // Only with the lock held: without it, the temporaries could belong to another run that is still
  // using them.
  RemoveLeftoverTemporaries(*platform);

  if (!platform->CreateMainWindow(GameTitleSjis(*platform))) {
    fprintf(stderr, "sce: cannot create the window\n");
    return exitcode::kFailure;
  }

  auto engine = std::make_unique<CEngine>(*platform, cl->engine);
  // QuitGame leaves by throwing EngineExit from wherever it is called. Catching it here unwinds
  // the stack, so destructors run and main returns the code normally.
  try {
    engine->Create();
    engine->Run();
  } catch (const EngineExit& e) {
    exitCode = e.code;
  }
  // The engine works on *platform by reference, so it goes first, while the platform and the lock
  // still exist.
  engine.reset();
  return exitCode;
}
