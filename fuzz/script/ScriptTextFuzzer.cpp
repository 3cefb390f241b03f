// Arbitrary script text through the reader, the parser, the evaluator and the
// interpreter of a headless engine, inside a scratch game directory. The run
// is bounded in statements and in virtual time, so endless loops and the
// endless message loop of SetPageHook end too.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "script/Expression.h"
#include "shell/Engine.h"
#include "support/ScratchDir.h"

namespace {

// The engine writes its data files relative to the current directory, so each
// input runs inside a scratch directory; the fuzzer's own directory is
// restored before it writes its corpus.
class InScratchDir {
 public:
  InScratchDir() : previous_(std::filesystem::current_path()) {
    static const sce::fuzz::ScratchDir scratch("sce_fuzz_script");
    const std::filesystem::path& dir = scratch.Path();
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  ~InScratchDir() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InScratchDir scratch;
  std::string text(reinterpret_cast<const char*>(data), size);
  sce::EvalExpression(text);
  sce::EvalFlat(text);
  { std::ofstream("fuzz.sce", std::ios::binary) << text; }
  sce::HeadlessOptions options;
  options.untilMs = 50;
  sce::HeadlessPlatform platform(options);
  sce::CEngine engine(platform, sce::EngineOptions{});
  try {
    engine.LoadScript("./fuzz.sce");
    engine.ResetNesting();
    engine.IndexLabels("./fuzz.sce");
    engine.script.readTable.Build(engine.script.text);
    for (int i = 0; i < 500 && !engine.GameEnded(); ++i)
      if (engine.StatementStep(false) == sce::CEngine::Step::kEnd) break;
  } catch (const sce::EngineExit&) {
  }
  return 0;
}
