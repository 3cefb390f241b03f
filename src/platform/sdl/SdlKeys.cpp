/*
 * Converts key codes in both directions between SDL and Windows virtual keys. Letters, digits and
 * function keys are computed as offsets within ranges, and the remaining keys come from one table
 * that both functions search in order. Several SDL keys can share a virtual key, so the way back
 * may give two codes.
 */
#include "platform/sdl/SdlKeys.h"

#include <SDL.h>

#include "platform/Platform.h"

namespace sce {
namespace {

// One table row. Rows sharing a vk are returned by the reverse lookup in table order, so their
// order decides which codes are written first.
struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

// Keys whose virtual key is not a plain character code. Letters, digits and
// function keys are ranges, handled below.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, vk::kBack},
    {SDLK_TAB, vk::kTab},
    {SDLK_RETURN, vk::kReturn},
    {SDLK_KP_ENTER, vk::kReturn},
    {SDLK_RETURN2, vk::kReturn},
    {SDLK_LSHIFT, vk::kShift},
    {SDLK_RSHIFT, vk::kShift},
    {SDLK_LCTRL, vk::kControl},
    {SDLK_RCTRL, vk::kControl},
    {SDLK_LALT, vk::kMenu},
    {SDLK_RALT, vk::kMenu},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, vk::kEscape},
    {SDLK_SPACE, vk::kSpace},
    {SDLK_PAGEUP, vk::kPrior},
    {SDLK_PAGEDOWN, vk::kNext},
    {SDLK_END, vk::kEnd},
    {SDLK_HOME, vk::kHome},
    {SDLK_LEFT, vk::kLeft},
    {SDLK_UP, vk::kUp},
    {SDLK_RIGHT, vk::kRight},
    {SDLK_DOWN, vk::kDown},
    {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, vk::kDelete},
    {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},
    {SDLK_KP_0, 96},
    {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

// Last function key, 23 above F1 at 112; it bounds the reverse range for F13 to F24.
constexpr int kF24 = 135;

}  // namespace

int VirtualKeyFromSdl(int32_t key) {
  // SDL names letter keys by their lowercase code, virtual keys by the uppercase one: 'q' (113)
  // becomes 'A' + 16 = 81.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::kF1 + (key - SDLK_F1);
  // SDL's code for F13 does not follow F12 directly, whereas the virtual keys run on, so this
  // range needs its own base: F13 becomes 124.
  if (key >= SDLK_F13 && key <= SDLK_F24) return vk::kF12 + 1 + (key - SDLK_F13);
  for (const auto& k : kKeys)
    if (k.sdl == key) return k.vk;
  return 0;
}

// Writes only as many entries as it returns; for an unknown key that is 0 and out stays untouched,
// so callers must read no further than the count.
int SdlKeycodesForVirtualKey(int virtualKey, int32_t out[2]) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    out[0] = SDLK_a + (virtualKey - 'A');
    return 1;
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    out[0] = SDLK_0 + (virtualKey - '0');
    return 1;
  }
  if (virtualKey >= vk::kF1 && virtualKey <= vk::kF12) {
    out[0] = SDLK_F1 + (virtualKey - vk::kF1);
    return 1;
  }
  if (virtualKey > vk::kF12 && virtualKey <= kF24) {
    out[0] = SDLK_F13 + (virtualKey - vk::kF12 - 1);
    return 1;
  }
  int n = 0;
  // The n < 2 test keeps writes inside out. Return has three SDL keys, and skipping SDLK_RETURN2
  // leaves the main and keypad Enter whatever the table order.
  for (const auto& k : kKeys)
    if (k.vk == virtualKey && n < 2 && k.sdl != SDLK_RETURN2) out[n++] = k.sdl;
  return n;
}

}  // namespace sce
