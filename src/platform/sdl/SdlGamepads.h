#pragma once
// Gamepads through SDL's game-controller API: opened as they are plugged in
// (and those already there, which SDL reports as plugged in at start),
// closed as they go; a button pressed becomes a PadButton message with the
// button's number (pad:: in platform/Platform.h).
#include <deque>
#include <map>

#include "platform/Platform.h"

union SDL_Event;
struct _SDL_GameController;

namespace sce {

class SdlGamepads {
 public:
  SdlGamepads();  // starts SDL's game-controller subsystem; without it there are no gamepads
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // True when e was a gamepad's (a message may have joined out).
  bool Translate(const SDL_Event& e, std::deque<Event>& out);
  int Open() const { return int(open_.size()); }

 private:
  bool subsystem_ = false;
  std::map<int, _SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace sce
