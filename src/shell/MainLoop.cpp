// The main loop: a loop of games, each a sequence of frame steps that run at
// most one statement, then sound, screen and the message drain.
#include <algorithm>

#include "platform/ProcessStats.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {
namespace {
constexpr uint32_t kFrameMs = 17;
}

void CEngine::Run() {
  if (platform.Files().IsFile("./dat_c/system.dat") && ReadSystemData("./dat_c/system.dat")) {
    // The saved display mode, without remembering the desktop's again.
    if (GetSysInt("$sys_crt") == 1) SetDisplayMode(true);
    RefreshProgramIndex();
  } else {
    RunFirstStart();
    WriteScriptStamp(CurrentScriptStamp());
  }
  // Asked for on the command line, full screen is also the game's own setting,
  // so that F4 and the configuration page switch from the state the player sees.
  if (options.fullscreen) SetSysVar("$sys_crt", "1");
  // The data folders were cleaned at start; read flags live beside the scripts.
  if (const char* folder = GetSysString("$sys_scriptfolder"))
    if (int n = platform.Files().RemoveLeftoverTemporaries(folder))
      platform.Diag().Note("removed " + std::to_string(n) + " temporary file(s) left in " + folder + " by ended runs");
  LoadInitialGlobals("./dat/game.dat");
  SetSysVar("$sys_starttime", std::to_string(shell.startTick));
  shell.playClockStarted = true;
  pages.SetTitleArgument(0);
  for (;;) {
    StartGame();
    while (FrameStep()) {
    }
    EndGame();
    // A game that ended without ever waiting, after an error box of its script
    // (no Title, a script that ends at once), would show that box again at
    // every restart, thousands a second: after the first the runtime waits
    // for the player to quit.
    if (!shell.gameWaited && platform.ErrorBoxesShown() > shell.errorBoxesAtStart) WaitForQuit();
  }
}

void CEngine::WriteTitleStats() {
  // The whole file again each time: a few hundred short lines even for hours.
  shell.stats += "ms=" + std::to_string(uint32_t(platform.GetTickCount() - shell.startTick)) +
                 " rss_kib=" + std::to_string(ResidentBytes() >> 10) + " tasks=" + std::to_string(gfx.tasks.Count()) +
                 " widgets=" + std::to_string(input.list.Count()) +
                 " layers=" + std::to_string(gfx.screen ? gfx.screen->LayerCount() : 0) + "\n";
  if (!platform.Files().WriteAll(options.statsPath, shell.stats.data(), shell.stats.size()))
    platform.Diag().Note("cannot write " + options.statsPath);
}

void CEngine::WaitForQuit() {
  platform.Diag().Note("the game ended at once after an error: waiting for the player to quit");
  for (;;) {
    ScreenFrame();
    platform.WaitForEvent(kFrameMs);
    PumpMessages();
  }
}

void CEngine::StartGame() {
  ResetGame();
  shell.gameWaited = false;
  shell.errorBoxesAtStart = platform.ErrorBoxesShown();
  SetScopeVar(0, "$IsTitle", std::to_string(pages.TitleArgument()));
  ScriptCall("Title");
  shell.gameEnded = false;
  // A game that ends before any frame step pumped (no "Title", an empty
  // script) would otherwise restart forever without ever seeing the quit
  // request, and without ever resting.
  IdleIfNothingToDo(false);
  PumpMessages();
}

CEngine::Step CEngine::StatementStep(bool tasks) {
  if (!shell.lineQueue.empty()) {
    std::string line = std::move(shell.lineQueue.front());
    shell.lineQueue.pop_front();
    RunLine(line);
    return Step::kLine;
  }
  if (tasks && ScriptUpdateTasks()) return Step::kBlocked;
  if (!ScriptReadStatement()) return Step::kEnd;
  ScriptExecuteCurrent();
  return Step::kStatement;
}

bool CEngine::FrameStep() {
  const Step step = StatementStep();
  if (step == Step::kEnd) {
    shell.gameEnded = true;
    return false;
  }
  const bool ranStatement = step != Step::kBlocked;
  if (!ranStatement) {
    // The first wait of a game is at its title, once the title is up.
    if (!shell.gameWaited && !options.statsPath.empty()) WriteTitleStats();
    shell.gameWaited = true;
  }
  SoundFrame();
  ScreenFrame();
  IdleIfNothingToDo(ranStatement);
  PumpMessages();
  pages.ClearBuilt();
  return !shell.gameEnded;
}

void CEngine::IdleIfNothingToDo(bool ranStatement) {
  // The loop keeps its one-statement-per-iteration order; but when nothing ran
  // and nothing is queued it sleeps until the next frame or the next input
  // event instead of spinning. Timers read the clock, so they behave the same.
  uint32_t now = platform.TimeGetTime();
  if (ranStatement || !shell.lineQueue.empty()) return;
  int32_t untilFrame = int32_t(nextFrameTick_ - now);
  if (untilFrame <= 0 || untilFrame > int32_t(kFrameMs)) {
    nextFrameTick_ = now + kFrameMs;
    untilFrame = kFrameMs;
  }
  platform.WaitForEvent(uint32_t(untilFrame));
}

void CEngine::EndGame() {
  shell.lineQueue.clear();
  ScriptFreeText();
  WriteSystemData("./dat_c/system.dat");
}

void CEngine::ResetGame() {
  SoundStopAll();
  InputReset();
  ScreenReset();
  TasksReset();
  ScriptResetLevel();
  LoadInitialGlobals("./dat/game.dat");
  ClearBacklog();
  PlaceBackground();
  LoadFrameLayer();
  SetupMessageWindow();
  SetSysVar("$sys_skipmode", "0");
  SetSkip(0);
  SetAuto(0);
  pages.SetCurrent(page::kNone);
  SetWaitStatus(wait::kNone);
}

void CEngine::RunLine(const std::string& line) { ScriptRunText(line); }

void CEngine::QueueLine(const std::string& line) { shell.lineQueue.push_back(line); }

void CEngine::PumpMessages() {
  if (!platform.IsForeground()) platform.Sleep(4);
  platform.BeginPump();
  Event e;
  while (platform.PollEvent(e)) {
    if (e.type == Event::Type::Quit) {
      Shutdown();
      throw EngineExit{e.key};
    }
    HandleEvent(e);
  }
}

void CEngine::PumpDuringBuild() {
  // Often enough to answer within a fraction of a second on huge builds, and
  // never for the builds of ordinary games, whose virtual time stays as it was.
  constexpr uint32_t kStepsPerPump = 4096;
  if (++shell.buildSteps % kStepsPerPump != 0) return;
  platform.BeginPump();
  Event e;
  while (platform.PollEvent(e)) {
    switch (e.type) {
      case Event::Type::Quit:
        Shutdown();
        throw EngineExit{e.key};
      case Event::Type::Close:
      case Event::Type::DumpVars:
        HandleEvent(e);
        break;
      default:
        break;
    }
  }
}

void CEngine::WaitMilliseconds(uint32_t ms) {
  uint32_t start = platform.TimeGetTime();
  while (platform.TimeGetTime() - start < ms) {
    PumpMessages();
    uint32_t elapsed = platform.TimeGetTime() - start;
    if (elapsed < ms) platform.WaitForEvent(std::min<uint32_t>(ms - elapsed, kFrameMs));
  }
}

}  // namespace sce
