#pragma once
// Pictures the tests write into their game directories, and probes of what
// the player sees: the headless window, or the screenshots a run wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "graphics/image/Gfb.h"
#include "platform/FileSystem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/PngFile.h"

namespace sce::test {

// A GFB picture of one colour (0x00RRGGBB) and alpha; with gradient, the
// colour is a grey ramp from 0 at the left to 255 at the right (a rule image).
inline void WritePicture(FileSystem& fs, const std::string& path, int w, int h, uint32_t rgb, uint8_t alpha = 255,
                         bool gradient = false) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CGfb img;
  img.compressionFlag = 0;  // quick to write; reading is the same path after the header
  ASSERT_TRUE(img.Create(w, h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = gradient ? uint32_t(x * 255 / (w > 1 ? w - 1 : 1)) * 0x010101u : rgb;
      img.SetPixel(x, y, (uint32_t(alpha) << 24) | c);
    }
  }
  ASSERT_EQ(img.Save(fs, path), 1);
}

// An opaque picture whose right half is transparent black.
inline void WriteLeftHalfPicture(FileSystem& fs, const std::string& path, int w, int h, uint32_t rgb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CGfb img;
  img.compressionFlag = 0;
  ASSERT_TRUE(img.Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetPixel(x, y, x >= w / 2 ? 0 : (0xFF000000u | rgb));
  ASSERT_EQ(img.Save(fs, path), 1);
}

// The colours of the scene pictures (0x00RRGGBB as written).
struct SceneColours {
  uint32_t room = 0x204060, sky = 0x6080C0;
  uint32_t character = 0xC08040;  // wm_a
  uint32_t big = 0xC08040;        // wl_a
  uint32_t half = 0x40C080;       // ws_b, written at alpha 128
  uint32_t animStep = 0x100000;   // frame i of the animation is i times this
};

// The pictures of a small scene under the game directory root: backgrounds
// black, white, room and sky (800 x 600), characters wm_a (400 x 600), wl_a
// (468 x 702) and ws_b (200 x 300, half transparent), the rule wipe and the
// animation frames anim/f01 .. f03 (50 x 40).
inline void WriteScenePictures(FileSystem& fs, const std::string& root, const SceneColours& c = {}) {
  WritePicture(fs, root + "/gfb/bg/black.gfb", 800, 600, 0x000000);
  WritePicture(fs, root + "/gfb/bg/white.gfb", 800, 600, 0xFFFFFF);
  WritePicture(fs, root + "/gfb/bg/room.gfb", 800, 600, c.room);
  WritePicture(fs, root + "/gfb/bg/sky.gfb", 800, 600, c.sky);
  WritePicture(fs, root + "/gfb/ch/wm_a.gfb", 400, 600, c.character);
  WritePicture(fs, root + "/gfb/ch/wl_a.gfb", 468, 702, c.big);
  WritePicture(fs, root + "/gfb/ch/ws_b.gfb", 200, 300, c.half, 128);
  WritePicture(fs, root + "/gfb/rule/wipe.gfb", 800, 600, 0, 255, true);
  for (int i = 1; i <= 3; ++i)
    WritePicture(fs, root + "/gfb/anim/f0" + std::to_string(i) + ".gfb", 50, 40, c.animStep * uint32_t(i));
}

// The headless window at (x, y) as the player sees it, 0x00RRGGBB.
inline uint32_t WindowPixel(const HeadlessPlatform& platform, int x, int y) {
  return platform.WindowPixels()[size_t(y) * 800 + size_t(x)] & 0xFFFFFF;
}

// The screenshots a headless run wrote into a directory ("at MS screenshot
// DIR/NAME.png"), each read once.
class Screenshots {
 public:
  explicit Screenshots(std::string dir) : dir_(std::move(dir)) {}
  // The input-script line that takes screenshot name at ms.
  std::string At(int ms, const std::string& name) const {
    return "at " + std::to_string(ms) + " screenshot " + Path(name) + "\n";
  }
  // Its pixels, 0x00RRGGBB rows top-down; 0xDEADBEEF throughout when it cannot be read.
  const std::vector<uint32_t>& Pixels(const std::string& name) {
    auto& p = shots_[name];
    if (p.empty()) {
      int w = 0, h = 0;
      EXPECT_TRUE(ReadPngRgb(Path(name), p, w, h)) << name;
      EXPECT_EQ(w, 800) << name;
      if (p.size() != 800u * 600u) p.assign(800 * 600, 0xDEADBEEF);
    }
    return p;
  }
  // Forgets what was read: a later run writes the screenshots again.
  void Clear() { shots_.clear(); }
  uint32_t Pixel(const std::string& name, int x, int y) { return Pixels(name)[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; }

 private:
  std::string Path(const std::string& name) const { return (std::filesystem::path(dir_) / (name + ".png")).string(); }

  std::string dir_;
  std::map<std::string, std::vector<uint32_t>> shots_;
};

}  // namespace sce::test
