#pragma once
// The vertical alternates of an OpenType font: the single substitutions of
// its GSUB "vert" (or "vrt2") feature, which turn brackets, dashes, the long
// vowel mark and the small marks into their vertical-writing shapes.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace sce {

// Glyph index to vertical glyph index, read from the bytes of a GSUB table.
// A damaged or truncated table gives what could be read (possibly nothing).
std::unordered_map<uint32_t, uint32_t> ReadVerticalSubstitutions(const uint8_t* gsub, size_t size);

}  // namespace sce
