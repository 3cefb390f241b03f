#pragma once
// The sample game for a test of its own. Under ctest it is built once per
// run by the sample_game fixture (sce_test ... SAMPLE_GAME), which names the
// built game in SCE_SAMPLE_GAME, and copied from there; a test binary started
// by hand builds it itself. Either way the test gets a game folder of its own
// to play, save into and change.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace sce::test {

inline RunResult SampleGameInto(const std::string& dir) {
  namespace fs = std::filesystem;
  const char* built = std::getenv("SCE_SAMPLE_GAME");
  if (built && fs::exists(fs::path(built) / "system.sce")) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::copy(built, dir, fs::copy_options::recursive, ec);
    return {ec ? 1 : 0, ec ? "cannot copy " + std::string(built) + ": " + ec.message() : std::string()};
  }
  return RunProgram({BinaryDir() + "/demo-build", dir, "--source", SourceDir() + "/demo"});
}

}  // namespace sce::test
