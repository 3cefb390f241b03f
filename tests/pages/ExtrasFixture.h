#pragma once
// A fixture game for the extras pages: the menu pictures, the gallery's,
// recollection's, music room's and second title's pictures, and an sce.toml
// with their tables. Each event picture has its own colour, so the screen
// tells which one the viewer shows.
#include <cstdio>
#include <string>

#include "graphics/image/Gfb.h"
#include "pages/PageFixture.h"

namespace sce::test {

inline bool WritePicture(const std::string& path, int w, int h, uint32_t rgb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CGfb img;
  img.compressionFlag = 0;
  if (!img.Create(w, h)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetPixel(x, y, 0xFF000000u | rgb);
  FileSystem fs;
  return img.Save(fs, path) == 1;
}

// Slot n's prefix: "eva00_" ... "eva99_", "evb00_" ... "evb49_".
inline std::string SlotPrefix(int n) {
  char p[16];
  std::snprintf(p, sizeof p, "ev%c%02d_", 'a' + n / 100, n % 100);
  return p;
}

constexpr int kSlots = 150;

// Slot 1 is small; slot 2 has a fixed list whose second entry has an
// overlay; slot 3 scrolls. Recollection: the prefix of group 1 is
// "scene_aa"; group 0 lists $k0105 and $k0002, group 1 lists $k0105.
inline std::string ExtrasToml() {
  std::string slots;
  for (int n = 0; n < kSlots; ++n) slots += (n ? ", \"" : "\"") + SlotPrefix(n) + "\"";
  return "[voice]\nkeys = [\"\", \"\", \"\", \"\", \"\", \"\"]\n[system_voice]\n"
         "characters = [\"a\", \"b\", \"c\", \"d\", \"e\", \"f\"]\npurposes = [\"p\", \"q\"]\n"
         "[gallery]\nslots = [" +
         slots +
         "]\nsmall_slots = [1]\n"
         "[[gallery.fixed]]\nprefix = \"eva02_\"\nfiles = [\"eva02_01.gfb\", \"eva02_02.gfb\"]\nshows = [1, 2]\n"
         "[[gallery.overlay]]\nshow = 2\nimages = [\"./gfb/ev/ovl.gfb\"]\n"
         "[[gallery.scroll]]\nname = \"eva03_01\"\nfrom = [0, 0]\nto = [0, -600]\n"
         "[recollection]\nprefixes = [\"scene_co\", \"scene_aa\", \"scene_bb\", \"scene_cc\", \"scene_dd\", "
         "\"scene_ee\", \"scene_ff\"]\n"
         "pages = [[\"$k0105\", \"$k0002\"], [\"$k0105\"], [], [], [], []]\n"
         "[second_title]\ndesignated = 6\n" +
         [] {
           std::string h;
           const char* keys[] = {"aoi", "hin", "mio", "rin", "sak", "yui"};
           for (int k = 0; k < 6; ++k)
             h += std::string("[[second_title.heroine]]\nkey = \"") + keys[k] + "\"\nstem = \"./gfb/system/t2_" +
                  keys[k] + "\"\nportrait = " + std::to_string(k + 1) + "\nroute = \"" + keys[k] + "_main\"\n";
           return h;
         }();
}

inline bool WriteExtrasPictures() {
  bool ok = true;
  auto button = [&](const std::string& stem, int w, int h, uint32_t rgb) {
    for (int s = 1; s <= 3; ++s) {
      char name[16];
      std::snprintf(name, sizeof name, "%02d.gfb", s);
      ok = ok && WritePicture("./gfb/system/" + stem + name, w, h, rgb + 0x10 * uint32_t(s));
    }
  };
  auto number = [](const char* format, int k) {
    char s[64];
    std::snprintf(s, sizeof s, format, k);
    return std::string(s);
  };
  ok = ok && WritePicture("./gfb/bg/rect02.gfb", 800, 600, 0x808080) &&
       WritePicture("./gfb/bg/rect03.gfb", 800, 600, 0x404040);
  for (const char* base : {"cg_base", "kai_base", "mus_base", "t2_back01", "t2_back02"})
    ok = ok && WritePicture(std::string("./gfb/system/") + base + ".gfb", 800, 600, 0x202020);
  for (int k : {1, 2, 15, 16, 17}) button(number("cg_%02d", k), 60, 30, 0x300000);
  for (int k = 3; k <= 14; ++k) ok = ok && WritePicture(number("./gfb/system/cg_%02d05.gfb", k), 100, 80, 0x000030);
  for (const char* stem : {"eva00_", "eva01_s", "eva02_", "eva03_", "scene_aa05", "scene_co02", "scene_co01"})
    button(stem, 100, 80, 0x003000);
  // The event pictures: eva00_01 .. 03 in red, green and blue; a scroll picture twice the screen's height.
  ok = ok && WritePicture("./gfb/ev/eva00_01.gfb", 800, 600, 0xFF0000) &&
       WritePicture("./gfb/ev/eva00_02.gfb", 800, 600, 0x00FF00) &&
       WritePicture("./gfb/ev/eva00_03.gfb", 800, 600, 0x0000FF) &&
       WritePicture("./gfb/ev/eva01_01s.gfb", 800, 600, 0xFFFF00) &&
       WritePicture("./gfb/ev/eva02_01.gfb", 800, 600, 0x00FFFF) &&
       WritePicture("./gfb/ev/eva02_02.gfb", 800, 600, 0xFF00FF) &&
       WritePicture("./gfb/ev/eva03_01.gfb", 800, 1200, 0x808000) &&
       WritePicture("./gfb/ev/ovl.gfb", 100, 100, 0xFFFFFF);
  for (int k = 1; k <= 8; ++k) button(number("kai_%02d", k), 100, 30, 0x000040);
  for (int k : {1, 2, 30, 31, 32, 33}) button(number("mus_%02d", k), 100, 30, 0x400000);
  for (int k = 3; k <= 26; ++k) button(number("mus_%02d", k), 300, 30, 0x004000);
  for (const char* p : {"t2_chararea", "t2_00", "t2_logo"})
    ok = ok && WritePicture(std::string("./gfb/system/") + p + ".gfb", 100, 100, 0x101010);
  for (int k = 1; k <= 6; ++k) {
    button(number("t2_bt%02d", k), 100, 30, 0x200020);
    ok = ok && WritePicture(number("./gfb/system/t2_%02d.gfb", k), 200, 300, 0x600000 + uint32_t(k));
  }
  for (const char* key : {"aoi", "hin", "mio", "rin", "sak", "yui", "one", "modoru"})
    button(std::string("t2_") + key, 80, 80, 0x002020);
  return ok;
}

class ExtrasFixture : public PageFixture {
 protected:
  void StartExtras(const std::string& answers = "") {
    WriteText("./sce.toml", ExtrasToml());
    ASSERT_TRUE(WriteExtrasPictures());
    Start(answers);
  }
  CLayer* Layer(int id) { return engine_->gfx.screen->FindLayer(id); }
};

}  // namespace sce::test
