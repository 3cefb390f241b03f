/*
 * Keeps a map of open controllers in step with SDL's added and removed events and turns button
 * presses into messages on the caller's queue. Translate reports whether it consumed the event, so
 * the caller can try other handlers on false.
 */
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>

namespace sce {

// SDL numbers the buttons as pad:: does.
static_assert(SDL_CONTROLLER_BUTTON_A == pad::kA && SDL_CONTROLLER_BUTTON_START == pad::kStart &&
              SDL_CONTROLLER_BUTTON_LEFTSHOULDER == pad::kLeftShoulder &&
              SDL_CONTROLLER_BUTTON_DPAD_RIGHT == pad::kDpadRight);

SdlGamepads::SdlGamepads() { subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

// Controllers are closed before the subsystem they belong to is shut down.
SdlGamepads::~SdlGamepads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Translate(const SDL_Event& e, std::deque<Event>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // which: the device index here; the instance id in every later event.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      // A pad that cannot be opened is skipped, yet the event still counts as handled.
      if (!pad) return true;
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (open_.count(id))
        SDL_GameControllerClose(pad);  // reported twice (at start): opened once
      else
        open_[id] = pad;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(e.cdevice.which);
      if (it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      // Buttons numbered kCount or above produce no message but are consumed; button releases fall
      // through to default and return false.
      if (e.cbutton.button < pad::kCount) {
        Event ev;
        ev.type = Event::Type::PadButton;
        ev.key = e.cbutton.button;
        out.push_back(ev);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace sce
