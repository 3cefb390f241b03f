#pragma once
// Shift-JIS (code page 932) byte strings are the engine's text. These helpers
// keep double-byte pairs together; conversion to Unicode lives in platform/TextCodec.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sce {

// True for the first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsDoubleByteLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
constexpr bool IsDoubleByteLead(char c) { return IsDoubleByteLead(static_cast<uint8_t>(c)); }

// Length in bytes of the character starting at text[i] (1 or 2; 1 at a lead byte cut off by the end).
inline size_t CharLength(std::string_view text, size_t i) {
  return (IsDoubleByteLead(text[i]) && i + 1 < text.size()) ? 2 : 1;
}

}  // namespace sce
