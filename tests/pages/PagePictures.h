#pragma once
// The pictures of the menu pages for fixture games: each base picture and
// every button's three state pictures, each button in its own colours so that
// a screenshot shows which state it is in.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"

namespace sce::test {

struct PagePicture {
  std::string path;
  int w, h;
  uint32_t rgb;
};

// Colour of a button's state picture (state 0, 1, 2): the tone grows with the state.
constexpr uint32_t ButtonColour(int n, int state) {
  return (uint32_t(40 + 60 * state) << 16) | (uint32_t((n * 37) & 0xFF) << 8) | uint32_t((n * 91) & 0xFF);
}

inline std::vector<PagePicture> MenuPagePictures() {
  std::vector<PagePicture> out;
  auto button = [&](const std::string& stem, int n, int w, int h) {
    for (int s = 0; s < 3; ++s) {
      char name[64];
      std::snprintf(name, sizeof name, "%02d.gfb", s + 1);
      out.push_back({"./gfb/system/" + stem + name, w, h, ButtonColour(n, s)});
    }
  };
  auto number = [](const char* prefix, int k) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "%s%02d", prefix, k);
    return std::string(stem);
  };
  out.push_back({"./gfb/bg/black.gfb", 800, 600, 0x000000});
  out.push_back({"./gfb/system/tit_abase.gfb", 800, 600, 0x203040});
  out.push_back({"./gfb/system/tit_bbase.gfb", 800, 600, 0x402030});
  for (int k = 1; k <= 5; ++k) {
    button(number("tit_a", k), k, 100, 40);
    button(number("tit_b", k), k + 5, 100, 40);
  }
  out.push_back({"./gfb/system/con_base.gfb", 800, 600, 0x304020});
  button("con_02", 2, 110, 40);
  button("con_03", 3, 110, 40);
  for (int k = 5; k <= 21; ++k) button(number("con_", k), k, 40, 24);
  for (int k = 22; k <= 66; ++k) button("con_" + std::to_string(k), k, 14, 14);
  for (int k = 70; k <= 76; ++k) button(number("con_", k), k, 120, 40);
  out.push_back({"./gfb/system/sho_base.gfb", 800, 600, 0x102040});
  for (int k : {1, 2, 3, 70, 71, 72}) button(number("sho_", k), 100 + k, 110, 40);
  out.push_back({"./gfb/system/sav_base.gfb", 800, 600, 0x402020});
  out.push_back({"./gfb/system/loa_base.gfb", 800, 600, 0x204020});
  for (int k : {1, 2}) {
    button(number("sav_", k), 300 + k, 110, 40);
    button(number("loa_", k), 310 + k, 110, 40);
  }
  button("sav_05", 305, 206, 60);
  for (int k = 14; k <= 23; ++k) {
    button(number("sav_", k), 300 + k, 60, 30);
    button(number("loa_", k), 400 + k, 60, 30);
  }
  for (int k = 0; k < 10; ++k) out.push_back({"./gfb/system/" + number("sav_page", k) + ".gfb", 120, 20, 0x808000});
  out.push_back({"./gfb/system/sav_time01.gfb", 200, 30, 0x000000});
  out.push_back({"./gfb/system/sav_time02.gfb", 200, 30, 0x000000});
  out.push_back({"./gfb/system/sav_icon.gfb", 40, 40, 0xFF8000});
  out.push_back({"./gfb/system/bak_base.gfb", 800, 600, 0x101030});
  out.push_back({"./gfb/system/bak_bar01.gfb", 20, 40, 0xC0C0C0});
  for (int k = 1; k <= 4; ++k) button(number("bak_", k), 200 + k, 20, 20);
  return out;
}

// Writes the pictures, by default uncompressed (quick to write, read the same
// way); compressed as a game ships them for measuring.
inline bool WriteMenuPagePictures(FileSystem& fs, const std::string& root = ".", bool compressed = false) {
  for (const PagePicture& p : MenuPagePictures()) {
    CGfb img;
    if (!compressed) img.compressionFlag = 0;
    if (!img.Create(p.w, p.h)) return false;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) img.SetPixel(x, y, 0xFF000000u | p.rgb);
    std::string path = root + "/" + p.path.substr(2);
    fs.CreateDirectories(path.substr(0, path.rfind('/')));
    if (img.Save(fs, path) != 1) return false;
  }
  return true;
}

}  // namespace sce::test
