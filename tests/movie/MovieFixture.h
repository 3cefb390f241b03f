#pragma once
// Test movies made with FFmpeg's own encoders (through the shared movie
// encoder), so the repository holds no binaries: moving colour bars over two strips that show the frame number
// (a white slot for the units, one for the tens), and a 1 kHz tone that
// sounds while a given function of the time says so.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../tools/encoders/MovieEncoder.h"

namespace sce::test {

// The movie's format and length as the encoder takes them; the pictures and
// the sound are always the bars, the strips and the tone.
struct MovieRecipe : encoders::MovieEncoding {
  std::function<bool(double)> toneOn = [](double t) { return t < 1.0 || (t >= 2.0 && t < 3.0); };
};

constexpr double kToneHz = 1000.0;
constexpr double kToneLevel = 0.5;

// The colour bars, 0xRRGGBB, left to right.
inline constexpr uint32_t kBars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};

// Layout of the picture, in fractions of its height: bars above 0.6, the
// units strip from 0.65 to 0.8, the tens strip from 0.85 to 1.0. Each strip
// has ten slots; slot n is white when that digit of the frame number is n.
inline uint32_t MoviePixel(int frame, int x, int y, int width, int height) {
  double fy = (y + 0.5) / height;
  if (fy < 0.6) {
    int shift = frame * width / 50;
    int bar = ((x + width - shift % width) % width) * 8 / width;
    return kBars[bar];
  }
  int slot = x * 10 / width;
  if (fy >= 0.65 && fy < 0.8) return slot == frame % 10 ? 0xFFFFFF : 0x000000;
  if (fy >= 0.85) return slot == frame / 10 % 10 ? 0xFFFFFF : 0x000000;
  return 0x000000;
}

// The recipe as the shared encoder takes it: the bars and strips painted,
// the tone where toneOn says so.
inline bool WriteMovie(const std::string& path, const MovieRecipe& recipe, std::string* error = nullptr) {
  encoders::MovieEncoding encoding = recipe;
  encoding.paint = [&recipe](int frame, uint32_t* pixels) {
    for (int y = 0; y < recipe.height; ++y)
      for (int x = 0; x < recipe.width; ++x)
        pixels[size_t(y) * recipe.width + x] = MoviePixel(frame, x, y, recipe.width, recipe.height);
  };
  encoding.sample = [&recipe](double t, int) {
    return recipe.toneOn(t) ? kToneLevel * std::sin(2 * M_PI * kToneHz * t) : 0.0;
  };
  return encoders::WriteMovieFile(path, encoding, error);
}

// The frame number a picture shows, read from its strips: getPixel(x, y)
// gives 0xRRGGBB at a position of the picture, which lies at (left, top)
// with the given size. -1 when a strip has no clear white slot.
inline int ReadFrameNumber(const std::function<uint32_t(int, int)>& getPixel, int left, int top, int width,
                           int height) {
  auto digit = [&](double fy) {
    int best = -1, count = 0;
    for (int slot = 0; slot < 10; ++slot) {
      uint32_t p = getPixel(left + int((slot + 0.5) * width / 10), top + int(fy * height));
      int luma = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
      if (luma > 3 * 160) {
        best = slot;
        ++count;
      }
    }
    return count == 1 ? best : -1;
  };
  int units = digit(0.725), tens = digit(0.925);
  return units < 0 || tens < 0 ? -1 : tens * 10 + units;
}

}  // namespace sce::test
