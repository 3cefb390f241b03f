#pragma once
// SDL key codes to the Windows virtual-key numbers the engine's controls use.
#include <cstdint>

namespace sce {

// The virtual key of an SDL key code (SDL_Keycode), or 0 when it has none.
int VirtualKeyFromSdl(int32_t sdlKeycode);
// The SDL key codes (SDL_Keycode) that produce a virtual key: up to two (left
// and right variants); returns how many were written.
int SdlKeycodesForVirtualKey(int virtualKey, int32_t out[2]);

}  // namespace sce
