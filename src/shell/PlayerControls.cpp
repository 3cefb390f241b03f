// The player's keys and mouse buttons.
#include "platform/TextCodec.h"
#include "shell/Engine.h"
#include "shell/Texts.h"

namespace sce {

void CEngine::OnKeyDown(int key) {
  // The player's own actions come first, even while a page is being built;
  // a key bound to one of the game's keys is that key from here on.
  const PlayerAction action = options.keys.ForKey(key);
  if (RunPlayerAction(action)) return;
  if (int gameKey = KeyBindings::GameKey(action)) key = gameKey;
  if (PageJustBuilt()) return;
  InputKey(key);
  bool callSystem = GetScopeVar(0, "$call_system") == "1";
  switch (key) {
    case vk::kReturn: {
      int x = InputPointerX(), y = InputPointerY();
      if (x == -1) x = y = 1;
      InputClick(x, y);  // a click for the widgets only: Enter does not bring back a hidden window
      break;
    }
    case vk::kEscape:
      if (InGame()) {
        // OpenSystemPage reads the page to open from $sys_savepage, so it is set first.
        SetSysVar("$sys_savepage", "3");
        OpenSystemPage();
      } else if (PageBelow() == page::kGame) {
        ReturnPage();
      }
      break;
    case vk::kSpace:
      if (InGame()) ToggleWindowByPlayer();
      break;
    case vk::kPrior:
      if (Page() == page::kBacklog) BacklogScroll(-1);
      else if (InGame()) SetPage(page::kBacklog, true);
      break;
    case vk::kNext:
      if (Page() == page::kBacklog) {
        BacklogScroll(+1);
      } else if (InGame()) {
        // Page Down goes through HandleEvent as a button release at 1,1, where Enter calls only
        // InputClick.
        Event click;
        click.type = Event::Type::LButtonUp;
        click.x = click.y = 1;
        HandleEvent(click);
      }
      break;
    case 'L':
    case vk::kF12:
      // The question comes last in the condition, so the player is asked only where a quick load
      // is allowed.
      if ((Page() == page::kTitle || Page() == page::kGame || Page() == page::kLoad) && !callSystem &&
          AskYesNo(Utf8ToSjis(texts::kQuickLoadCaption), Utf8ToSjis(texts::kQuickLoadQuestion)))
        QuickLoad();
      break;
    case 'S':
    case vk::kF12 - 1:  // F11
      if (Page() == page::kGame && !callSystem &&
          AskYesNo(Utf8ToSjis(texts::kQuickSaveCaption), Utf8ToSjis(texts::kQuickSaveQuestion)))
        QuickSave();
      break;
    case vk::kF1:
    case vk::kF1 + 1:  // F2
      if (InGame()) {
        SetSysVar("$sys_savepage", key == vk::kF1 ? "4" : "5");
        OpenSystemPage();
      }
      break;
    case vk::kF1 + 2:  // F3: skip mode
      if (Page() != page::kGame) break;
      // Switching off needs no wait, but switching on needs one in progress. The mode is then
      // remembered in $sys_skipmode, while skipping itself is set here only if $sys_curskip is not
      // 0.
      if (GetSysInt("$sys_skipmode") == 1) {
        SetSysVar("$sys_skipmode", "0");
        SetSkip(0);
      } else if (WaitStatus() != wait::kNone) {
        SetSysVar("$sys_skipmode", "1");
        if (GetSysInt("$sys_curskip") != 0) SetSkip(1);
      }
      break;
    case vk::kF1 + 3:  // F4
      ToggleDisplayMode();
      break;
    case vk::kF1 + 4:  // F5: auto mode
      if (InGame()) SetAuto(AutoMode() ? 0 : 1);
      break;
  }
}

// Returns false for kNone and for actions with a game key, which tells OnKeyDown to go on with the
// key.
bool CEngine::RunPlayerAction(PlayerAction action) {
  switch (action) {
    case PlayerAction::kMute:
    case PlayerAction::kVolumeDown:
    case PlayerAction::kVolumeUp:
      PlayerVolume(action);
      return true;
    case PlayerAction::kScreenshot:
      TakeScreenshot();
      return true;
    case PlayerAction::kRightClick:
      OnRightClick();
      return true;
    case PlayerAction::kSelfVoicing:
      ToggleSelfVoicing();
      return true;
    default:
      return false;
  }
}

void CEngine::OnLeftClick() {
  // Only a window the player hid is brought back, and only during a message wait; the click that
  // did it is then reset.
  if (Page() == page::kGame && WaitStatus() == wait::kMessage && WindowHiddenByPlayer()) {
    ShowWindowByPlayer();
    InputResetClick();
  }
}

void CEngine::OnRightClick() {
  bool stopped = false;
  // Stopping skip or auto mode uses up the click, so no page opens or closes with it. This comes
  // before the PageJustBuilt test, so both can be stopped even then.
  if (GetSysInt("$sys_skip") == 1) {
    SetSysVar("$sys_skipmode", "0");
    SetSkip(0);
    stopped = true;
  }
  if (Page() == page::kGame && GetSysInt("$sys_auto") == 1) {
    SetAuto(0);
    stopped = true;
  }
  if (PageJustBuilt() || stopped) return;
  switch (Page()) {
    case page::kNone:
      break;
    case page::kGame:
      if (WaitStatus() != wait::kNone) OpenSystemPage();
      break;
    case page::kGallery:
      // While $sys_cgtask is not -1, the click is passed on through cgClickPending and a click at
      // 0,0 instead of closing the page here.
      if (GetSysInt("$sys_cgtask") != -1) {
        pages.extras.cgClickPending = true;
        InputClick(0, 0);
        break;
      }
      ReturnPage();
      break;
    default:
      ReturnPage();
      break;
  }
}

void CEngine::OpenSystemPage() {
  CaptureThumbnail();
  // A $call_system of 1 overrides the stored page: after F1 has stored 4, kConfig is still the
  // page that opens.
  int target = GetScopeVar(0, "$call_system") == "1" ? page::kConfig : GetSysInt("$sys_savepage");
  SetPage(target, true);
}

}  // namespace sce
