// scetool glpk IN.sce OUT.scb [--invert]: a script into a GLPK container.
#include <memory>

#include "Tool.h"
#include "resource/Lzss.h"

namespace sce::tool {

namespace {

struct GlpkOptions {
  std::string input;
  std::string output;
  bool invert = false;
};

}  // namespace

void SetupGlpk(CLI::App& command, ToolContext& context) {
  // The options are bound by reference and filled during parsing, after this function has
  // returned. The callback's copy of the shared pointer keeps them alive until then.
  auto options = std::make_shared<GlpkOptions>();
  command.add_option("IN", options->input, "Script to compress (.sce, Shift-JIS text)")->required();
  command.add_option("OUT", options->output, "GLPK file to write (.scb)")->required();
  command.add_flag("--invert", options->invert, "Store the payload bitwise inverted");
  command.callback([&context, options] {
    std::vector<uint8_t> content = ReadFileOrFail(context, options->input);
    // Refused here so that the user gets the real reason; a failure of BuildGlpk below is reported
    // as a file that is too large.
    if (content.empty()) throw ToolError(options->input + " is empty: a GLPK file cannot hold 0 bytes");
    auto lzss = std::make_unique<CLzss>();
    std::vector<uint8_t> file;
    if (!lzss->BuildGlpk(content, options->invert, file)) throw ToolError(options->input + " is too large");
    // The container is complete in memory by now, so the errors above leave OUT untouched.
    WriteFileOrFail(context, options->output, file);
    Info(context, "glpk: " + std::to_string(content.size()) + " -> " + std::to_string(file.size()) + " bytes");
  });
}

}  // namespace sce::tool
