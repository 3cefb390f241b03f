// The window procedure: what each window message does.
#include "platform/TextCodec.h"
#include "shell/Engine.h"
#include "shell/Texts.h"

namespace sce {

void CEngine::HandleEvent(const Event& e) {
  if (MovieWindowEvent(e)) return;
  switch (e.type) {
    case Event::Type::KeyDown:
      // Ctrl advances a waiting message, as a click would.
      if (e.key == vk::kControl && WaitStatus() == wait::kMessage) {
        Event click;
        click.type = Event::Type::LButtonUp;
        HandleEvent(click);
      }
      OnKeyDown(e.key);
      break;
    case Event::Type::SysKeyDown:
      if (e.key == vk::kReturn) ToggleDisplayMode();
      break;
    case Event::Type::MouseMove:
      InputMouseMove(e.x, e.y);
      break;
    case Event::Type::LButtonDown:
      break;  // widgets read the held button from the platform
    case Event::Type::LButtonUp:
      InputClick(e.x, e.y);
      OnLeftClick();
      break;
    case Event::Type::RButtonUp:
      OnRightClick();
      break;
    case Event::Type::MouseWheel: {
      Event key;
      key.type = Event::Type::KeyDown;
      key.key = e.wheel < 0 ? vk::kNext : vk::kPrior;
      HandleEvent(key);
      break;
    }
    case Event::Type::Close:
      if (AskYesNo(Utf8ToSjis(texts::kQuitCaption), Utf8ToSjis(texts::kQuitQuestion))) QuitGame();
      break;
    case Event::Type::DumpVars:
      DumpVars(e.text);
      break;
    case Event::Type::PadButton: {
      // A button's action, as the player's settings give it: the game's key
      // it stands for, or one of the player's own actions.
      const PlayerAction action = options.keys.ForButton(e.key);
      if (RunPlayerAction(action)) break;
      if (int gameKey = KeyBindings::GameKey(action)) {
        Event key;
        key.type = Event::Type::KeyDown;
        key.key = gameKey;
        HandleEvent(key);
      }
      break;
    }
    case Event::Type::TextInput:
    case Event::Type::TextEditing:
    case Event::Type::Quit:
      break;
  }
}

void CEngine::SetCRT(int mode) {
  if (mode == GetSysInt("$sys_crt")) return;
  SetSysVar("$sys_crt", std::to_string(mode));
  SetDisplayMode(mode == 1);
}

void CEngine::QuitGame() {
  // The window goes away: the desktop's display mode comes back, then the quit message.
  if (platform.IsFullscreen()) platform.SetFullscreen(false);
  Shutdown();
  throw EngineExit{0};
}

void CEngine::ToggleDisplayMode() { SetCRT(GetSysInt("$sys_crt") == 1 ? 0 : 1); }

// Full screen is the desktop's own mode with the picture letterboxed, so no
// display mode is ever changed: the switch is the platform's full-screen
// window, and closing the window leaves the desktop as it was.
int CEngine::ChangeDisplayMode(bool fullScreen) { return platform.SetFullscreen(fullScreen) ? 0 : -1; }

bool CEngine::SetDisplayMode(bool fullScreen) {
  if (platform.IsFullscreen() == fullScreen) return false;
  if (ChangeDisplayMode(fullScreen) == 0) return true;
  // $sys_crt keeps the new value, so the next toggle tries the other way.
  platform.MessageBox("", Utf8ToSjis(texts::kDisplayModeFailed), MessageBoxKind::Warning);
  return false;
}

}  // namespace sce
