#pragma once
// Where the data files live, relative to the game directory.
#include <cstdio>
#include <string>

namespace sce {

inline constexpr const char* kQuickSavePath = "./dat/saveq.dat";
inline constexpr const char* kQuickSaveSound = "./ogg/se/qsave.ogg";
inline constexpr const char* kLoadRule = "./gfb/bg/round02.gfb";
constexpr int kSlotCount = 100;

// "./dat_c/sav%02d.dat"
inline std::string SlotPath(int slot) {
  char path[32];
  std::snprintf(path, sizeof path, "./dat_c/sav%02d.dat", slot);
  return path;
}

}  // namespace sce
