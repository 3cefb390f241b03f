#pragma once
// PNG files of screenshots (the player's key, and the headless runs' own).
#include <cstdint>
#include <string>
#include <vector>

namespace sce {

// Writes 0x00RRGGBB pixels (top-down rows) as an 8-bit RGB PNG.
bool WritePngRgb(const std::string& path, const uint32_t* pixels, int width, int height);
// Reads any PNG into 0x00RRGGBB pixels (top-down); false on error.
bool ReadPngRgb(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height);

}  // namespace sce
