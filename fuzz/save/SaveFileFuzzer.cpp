// The engine's data files from arbitrary bytes: the same input as a save slot
// (full read, slot information, thumbnail, restoring the game when it reads),
// as the system data file and as the initial globals, on a headless engine in
// a scratch game directory. The format readers are checked for their promises
// on the way: a save that reads has scope 0, a thumbnail has the size its
// header gives.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "graphics/surface/Bmp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "save/SaveFormat.h"
#include "shell/Engine.h"
#include "support/ScratchDir.h"

namespace {

class InScratchDir {
 public:
  InScratchDir() : previous_(std::filesystem::current_path()) {
    static const sce::fuzz::ScratchDir scratch("sce_fuzz_save");
    const std::filesystem::path& dir = scratch.Path();
    std::filesystem::create_directories(dir / "dat_c");
    std::filesystem::create_directories(dir / "dat");
    std::filesystem::current_path(dir);
  }
  ~InScratchDir() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

void Put(const char* path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  auto contents = std::make_unique<sce::SaveContents>();
  if (sce::ParseSaveFile(in, *contents) == sce::SaveReadResult::Ok && contents->scopes[0].Empty()) std::abort();
  (void)sce::ParseSaveInfo(in);
  if (auto thumb = sce::ParseThumbnail(in)) {
    if (thumb->ByteSize() + 54 + 12 > size) std::abort();
  }

  InScratchDir scratch;
  Put("./dat_c/sav00.dat", data, size);
  Put("./dat_c/system.dat", data, size);
  Put("./dat/game.dat", data, size);
  sce::HeadlessOptions options;
  options.untilMs = 50;
  sce::HeadlessPlatform platform(options);
  sce::CEngine engine(platform, sce::EngineOptions{});
  try {
    std::string a, b, c;
    int d = 0;
    engine.ReadSaveInfo("./dat_c/sav00.dat", a, b, c, d);
    (void)engine.ReadThumbnail("./dat_c/sav00.dat");
    if (engine.ReadSaveFile("./dat_c/sav00.dat")) engine.RestoreState();
    engine.ReadSystemData("./dat_c/system.dat");
    engine.LoadInitialGlobals("./dat/game.dat");
  } catch (const sce::EngineExit&) {
  }
  return 0;
}
