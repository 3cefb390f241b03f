#pragma once
// Pictures and file images made by the image tests themselves.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/surface/Bmp.h"

namespace sce::test {

// Smooth bands: compresses well.
inline void Bands(CBmp& s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.SetPixel(x, y, 0xFF000000u | (static_cast<uint32_t>((x / 8) * 0x10203 + (y / 4) * 0x30201) & 0xFFFFFFu));
}
// Random bytes: the LZSS encoder gives up on them.
inline void Noise(CBmp& s, uint32_t seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < s.ByteSize(); ++i) s.Bits()[i] = static_cast<uint8_t>(rng());
}

inline bool SamePixels(const CBmp& a, const CBmp& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && !a.IsEmpty() && !b.IsEmpty() &&
         std::memcmp(a.Bits(), b.Bits(), a.ByteSize()) == 0;
}

// Loads a file image with the given class; the surface, or null.
template <class T>
std::unique_ptr<T> LoadFrom(const std::vector<uint8_t>& file) {
  auto image = std::make_unique<T>();
  MemorySource in(file.data(), file.size());
  const int result = image->Load(in);
  if (result != (image->IsEmpty() ? 0 : 1)) return nullptr;  // result and state must agree
  return image->IsEmpty() ? nullptr : std::move(image);
}

}  // namespace sce::test
