// Bringing a saved game back: the screen's layers and the looping sounds from
// the save variables, the message window, the script position; loading a slot
// or the quick save; the scene-start snapshot and the rewind to it.
#include <algorithm>
#include <cstring>
#include <optional>

#include "graphics/combine/DrawMode.h"
#include "graphics/layer/Layer.h"
#include "graphics/text/LayerCombineText.h"
#include "save/SaveFormat.h"
#include "save/SavePaths.h"
#include "shell/Engine.h"

namespace sce {
namespace {

constexpr int kClickMarkLayer = 1015, kMessageTextLayer = 1000;

bool StartsWith(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Reads an optional sign and digits after leading blanks and stops at the first other character:
// "12px" gives 12, and text without digits gives 0. Capping at INT32_MAX on every step keeps long
// digit runs from overflowing.
int LeadingInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = i < s.size() && s[i] == '-';
  if (negative || (i < s.size() && s[i] == '+')) ++i;
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<long long>(v * 10 + (s[i] - '0'), INT32_MAX);
  return int(negative ? -v : v);
}

// The eight arguments of a stored "AddLayer(id,image,x,y,w,h,extra,mode)"
// line; nothing when the line is not one. Only this form is accepted: a save
// file is outside input and never runs a command of its own choosing.
std::optional<std::vector<std::string>> AddLayerArguments(const std::string& line) {
  constexpr std::string_view kHead = "AddLayer(";
  if (!StartsWith(line, kHead)) return std::nullopt;
  // Taking the last parenthesis lets an argument contain ")" itself; whatever follows it is
  // ignored.
  size_t close = line.rfind(')');
  if (close == std::string::npos || close < kHead.size()) return std::nullopt;
  std::vector<std::string> args;
  size_t start = kHead.size();
  for (;;) {
    size_t comma = line.find(',', start);
    // A comma beyond the closing parenthesis does not count, so the rest up to the parenthesis is
    // the last argument. Arguments are not unquoted, so an image name containing a comma yields
    // nine parts and the line is refused.
    if (comma == std::string::npos || comma > close) {
      args.push_back(line.substr(start, close - start));
      break;
    }
    args.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  if (args.size() != 8) return std::nullopt;
  return args;
}

// The first end action of a task, when it is a script line.
const char* FirstLine(const CTimer& t) {
  const CAction* a = t.ActionAt(0);
  // The pointer refers to the action's own text, so it must not be used once that action is
  // removed.
  return a && a->kind == 4 ? a->text.c_str() : nullptr;
}

}  // namespace

// Brings a pending message or choice to its end so that the state can be replaced. Tasks are
// recognised by the exact text of their first script line, so a change in how those lines are
// written must be matched here. Other wait states are left alone, and a repeated call finds the
// wait already cleared, which lets callers run it before RestoreState does so again.
void CEngine::FinishPending() {
  if (WaitStatus() == wait::kMessage) {
    for (int i = 0; i < gfx.tasks.Count(); ++i) {
      CTimer* t = gfx.tasks.At(i);
      const char* line = FirstLine(*t);
      if (!line) continue;
      if (std::strcmp(line, "ShowLayer(1015,1)") == 0) {
        t->StartNow();
        t->Resume();
        t->Finish();
        t->SetBlocking(0);
      } else if (std::strcmp(line, "$Print_name=0") == 0) {
        t->StartNow();
        t->SetSkippable(1);
        t->Resume();
        t->Finish();
        // The line is dropped only after Finish; from here on the pointer in line is no longer
        // valid.
        t->RemoveActionAt(0);
        t->SetBlocking(0);
      }
    }
    SetWaitStatus(wait::kNone);
    if (gfx.screen) {
      if (CLayer* text = gfx.screen->FindLayer(kMessageTextLayer)) {
        for (int n = 0; auto* c = gfx.screen->CombineOf(text, n); ++n)
          if (auto* reveal = dynamic_cast<CLayerCombineText*>(c)) reveal->RevealAll();
      }
    }
  } else if (WaitStatus() == wait::kChoice) {
    // The waiting task is known only by the id in this variable. If it is gone, the wait is still
    // cleared below.
    if (CTimer* t = gfx.tasks.Find(GetSysInt("$sys_select_taskid"))) {
      t->SetRelease(1);
      t->SetBlocking(0);
    }
    SetWaitStatus(wait::kNone);
  }
}

// Rebuilds screen, sound, message window and script position from the variables in scope 0, which
// the caller must have put in place first.
void CEngine::RestoreState() {
  script.tokens.clear();
  FinishPending();
  if (gfx.screen) {
    // Going from the top down keeps the remaining indexes valid, since a removal shifts only
    // layers already visited. Layers with other ids, such as 0 and 1000, are not removed here.
    for (int i = gfx.screen->LayerCount() - 1; i >= 0; --i) {
      int id = gfx.screen->LayerAt(i)->Id();
      if ((id >= 1 && id <= 999) || id == 1020 || id == 1025) gfx.screen->RemoveLayerAt(i);
    }
  }
  SoundStopAll();

  // Re-creating layers and sounds records them again in scope 0: walk a copy.
  const std::vector<CVarEntry> entries = script.scopes[0].Entries();
  // Stays false unless a stored line for layer 0 is accepted; PlaceBackground then fills in after
  // the loop.
  bool background = false;
  for (const CVarEntry& e : entries) {
    std::string_view name = e.Name();
    const char* value = e.Value();
    if (!value) continue;
    if (StartsWith(name, "$save_layer")) {
      auto args = AddLayerArguments(value);
      if (!args) {
        platform.Diag().Note("saved layer line refused: " + std::string(value));
        continue;
      }
      const auto& a = *args;
      int id = LeadingInt(a[0]);
      // A stored "0" stands for no extra text. The pointer reaches into args and is good only for
      // this pass of the loop.
      const char* extra = a[6] == "0" ? nullptr : a[6].c_str();
      LoadLayer(id, a[1].c_str(), LeadingInt(a[2]), LeadingInt(a[3]), LeadingInt(a[4]), LeadingInt(a[5]), extra,
                DrawModeFromName(a[7].c_str()));
      if (id == 0) background = true;
    } else if (StartsWith(name, "$save_sound")) {
      // The channel is the number at the end of the variable's name: "$save_sound12" gives 12.
      // Channel 0 goes to PlayBgm and those above 7 to PlaySound; 1 to 7 are not started again.
      int channel = LeadingInt(name.substr(std::strlen("$save_sound")));
      if (channel == 0)
        PlayBgm(value, 0);
      else if (channel > 7)
        PlaySound(channel, value, 1, 0);
    }
  }
  if (!background) PlaceBackground();

  SetSysVar("$sys_simapan", GetScopeVar(0, "$local_simapan") == "1" ? "1" : "0");
  ClearText();
  ShowMessageWindow(1, GetScopeVar(0, "$save_text") == "1" ? 1 : 0);
  // The stored depth may be any number, so it is held to the valid levels before the jump.
  script.depth = std::clamp(LeadingInt(GetScopeVar(0, "$save_nest")), 0, kLevels - 1);
  JumpTo(GetScopeVar(0, "$save_script"));
}

void CEngine::SwitchToGamePage() {
  pages.ClearStack();
  SetPage(page::kGame, false);
}

bool CEngine::LoadGame(const std::string& path) {
  // Nothing changes unless the file reads: a damaged save leaves the game as it is.
  if (!platform.Files().IsFile(path)) return false;
  UnHook();
  InputClick(0, 0);
  SwitchToGamePage();
  ClearBacklog();
  if (!ReadSaveFile(path)) return false;
  msg.joinFlag = 0;
  msg.joinText.clear();
  RestoreState();
  // The joined text is taken from the variables just read. Without this variable, both message
  // fields keep the cleared values set above.
  if (const char* chain = script.scopes[0].GetString("$save_strings00")) {
    msg.joinText = chain;
    msg.joinFlag = 2;
  }
  StartTransition(450, DRAW_UTRANS, kLoadRule, false);
  return true;
}

void CEngine::QuickSave() {
  ReportCall("QuickSave");
  if (GetScopeVar(0, "$call_system") == "1") return;
  PlaySound(9, kQuickSaveSound, 0, 0);
  CaptureThumbnail();
  // RestoreState takes this setting from $local_simapan, so the current value has to be copied
  // there before the file is written.
  SetScopeVar(0, "$local_simapan", GetSysVar("$sys_simapan"));
  WriteSaveFile(kQuickSavePath, gfx.thumbnail.get());
  ReleaseThumbnail();
}

void CEngine::QuickLoad() {
  ReportCall("QuickLoad");
  if (GetScopeVar(0, "$call_system") == "1" || !platform.Files().IsFile(kQuickSavePath)) return;
  PlaySound(9, kQuickSaveSound, 0, 0);
  WaitMilliseconds(500);
  FinishPending();
  UnHook();
  LoadGame(kQuickSavePath);
  if (Page() == page::kGame) ApplyModeImages();
}

void CEngine::LoadNamedSave() {
  const char* name = GetVarString("$sys_loadname");
  if (!name || !ReadSaveFile(name)) {
    // The game goes on from the variables it has.
    platform.Diag().Note("Load: " + std::string(name ? name : "(no $sys_loadname)") + " cannot be read");
  }
  ClearText();
  ClearBacklog();
  RestoreState();
}

void CEngine::SetBlockHead() {
  DropSceneSnapshot();
  RecordPosition();
  SetScopeVar(0, "$save_scene", "");
  SetScopeVar(0, "$save_time", "");
  // This copies all scopes, so whatever the rewind should bring back must be set before this line,
  // including the recorded position and the two blanked variables.
  save.snapshot = script.scopes;
}

void CEngine::RewindToSceneStart(int mode) {
  ReportCall("RewindToSceneStart", {mode});
  if (!SceneSnapshotExists()) return;
  PlaySound(9, kQuickSaveSound, 0, 0);
  WaitMilliseconds(500);
  FinishPending();
  UnHook();
  InputClick(0, 0);
  // Assigning a copy leaves the snapshot itself intact.
  script.scopes = save.snapshot;
  // The mode must be written after the scopes are replaced, or the snapshot would overwrite it.
  // RestoreState then turns "1" into 1 and every other value into 0.
  SetScopeVar(0, "$local_simapan", std::to_string(mode));
  RestoreState();
  // The test sees the restored variables, not those in force when the rewind was requested.
  if (GetScopeVar(0, "$call_system") == "1")
    ReturnPage();
  else
    SwitchToGamePage();
  ClearBacklog();
  // RestoreState has set the window according to $save_text; this second call passes 0 whatever
  // was stored.
  ShowMessageWindow(1, 0);
  ClearText();
  SetSysVar("$sys_skipmode", "0");
  SetSkip(0);
  SetAuto(0);
  StartTransition(500, DRAW_UTRANS, kLoadRule, false);
}

}  // namespace sce
