#pragma once
// The inputs of the LZSS benchmark, shared with the tests that hold the tuned
// encoder to the reference one: a picture, Japanese script text, random bytes.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sce::lzss_samples {

using Bytes = std::vector<uint8_t>;

// 800 x 600, 32-bit: a sky gradient, flat panels (a message window), a noisy band.
inline Bytes Picture() {
  const int w = 800, h = 600;
  Bytes px(size_t(w) * h * 4);
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      if (y < 250) {  // gradient
        p[0] = uint8_t(200 + y / 5), p[1] = uint8_t(120 + x / 8), p[2] = uint8_t(60 + y / 4);
      } else if (y < 330) {  // noisy band (foliage, grain)
        uint32_t n = rng();
        p[0] = uint8_t(40 + (n & 31)), p[1] = uint8_t(90 + ((n >> 5) & 63)), p[2] = uint8_t(30 + ((n >> 11) & 15));
      } else {  // flat panels
        bool frame = (x / 200 + y / 90) % 2;
        p[0] = frame ? 32 : 240, p[1] = frame ? 32 : 230, p[2] = frame ? 48 : 220;
      }
      p[3] = 255;
    }
  }
  return px;
}

// Shift-JIS script text: commands, names and sentences from a small vocabulary.
inline Bytes ScriptText() {
  const char* words[] = {"\x82\xa0\x82\xe8\x82\xaa\x82\xc6\x82\xa4",  // ありがとう
                         "\x8d\xa1\x93\xfa\x82\xcd",                  // 今日は
                         "\x8a\x77\x8d\x5a",                          // 学校
                         "\x82\xbb\x82\xea\x82\xc5\x82\xe0",          // それでも
                         "\x90\xe6\x94\x79",                          // 先輩
                         "\x81\x41",                                  // 、
                         "\x81\x42",                                  // 。
                         "\x96\xbe\x93\xfa",                          // 明日
                         "\x8b\x43\x8e\x9d\x82\xbf",                  // 気持ち
                         "\x82\xa9\x82\xc8"};                         // かな
  std::mt19937 rng(2);
  std::string text;
  int line = 0;
  while (text.size() < 1 << 20) {
    text += "Print(\"";
    for (int n = 3 + rng() % 12; n > 0; --n) text += words[rng() % 10];
    text += "\")\n";
    if (++line % 7 == 0) text += "PlayVoice(\"./ogg/voice/v" + std::to_string(rng() % 5000) + ".ogg\")\n";
    if (line % 31 == 0) text += "LoadLayer(1, \"./gfb/bg/bg" + std::to_string(rng() % 40) + ".gfb\", 0)\n";
  }
  return Bytes(text.begin(), text.end());
}

inline Bytes Random() {
  Bytes b(1 << 20);
  std::mt19937 rng(3);
  for (auto& x : b) x = uint8_t(rng());
  return b;
}

}  // namespace sce::lzss_samples
