// scetool unglpk IN.scb OUT.sce: a GLPK container back to its script.
#include <memory>

#include "Tool.h"
#include "resource/Lzss.h"

namespace sce::tool {

namespace {

struct UnglpkOptions {
  std::string input;
  std::string output;
};

}  // namespace

void SetupUnglpk(CLI::App& command, ToolContext& context) {
  auto options = std::make_shared<UnglpkOptions>();
  command.add_option("IN", options->input, "GLPK file (.scb)")->required();
  command.add_option("OUT", options->output, "Script to write (.sce)")->required();
  // IN is treated as a container whatever its extension, and the script's bytes are written
  // unconverted, unlike the UTF-8 text of script decode.
  command.callback([&context, options] {
    std::vector<uint8_t> file = ReadFileOrFail(context, options->input);
    auto lzss = std::make_unique<CLzss>();
    std::vector<uint8_t> content;
    // ReadGlpk returns 0 on success. Any other result throws before the write, so an existing OUT
    // keeps its content.
    if (lzss->ReadGlpk(file, content) != 0)
      throw ToolError(options->input + " is not a readable GLPK file (wrong magic, size 0, or a damaged stream)");
    WriteFileOrFail(context, options->output, content);
  });
}

}  // namespace sce::tool
