// scetool script decode|encode: a script as UTF-8 text for editing, and back
// to the game's Shift-JIS form (plain, or compiled when the target's
// extension contains ".scb", as the runtime reads it).
#include <memory>

#include "ScriptText.h"
#include "Tool.h"
#include "resource/Lzss.h"
#include "resource/PathUtil.h"

namespace sce::tool {

namespace {

// Both subcommands use this type, each with its own instance, and decode reads only the two paths.
// The two flags are separate so that RunEncode can tell "neither given" from an explicit choice.
struct ScriptOptions {
  std::string input;
  std::string output;
  bool invert = false;
  bool plain = false;
};

void RunDecode(ToolContext& context, const ScriptOptions& options) {
  ScriptSource source;
  // The input's extension, not its content, decides whether the bytes are unpacked as a container
  // first.
  if (!ReadScriptSource(options.input, ReadFileOrFail(context, options.input), source))
    throw ToolError(options.input + " is not a readable GLPK file (wrong magic, size 0, or a damaged stream)");
  std::string text, error;
  if (!DecodeScriptText(source, text, error)) throw ToolError(options.input + ": " + error);
  WriteFileOrFail(context, options.output, std::vector<uint8_t>(text.begin(), text.end()));
}

void RunEncode(ToolContext& context, const ScriptOptions& options) {
  std::vector<uint8_t> file = ReadFileOrFail(context, options.input);
  EncodedScript encoded;
  std::string error;
  // The view points into file, which must stay alive and unchanged during the call.
  if (!EncodeScriptText(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), encoded, error))
    throw ToolError(options.input + ": " + error);
  std::vector<uint8_t> content(encoded.sjis.begin(), encoded.sjis.end());
  // For any other extension the Shift-JIS text is written as it is. The inversion flags and a
  // glpk= word in the header then have no effect.
  if (!HasExtension(options.output, ".scb")) {
    WriteFileOrFail(context, options.output, content);
    return;
  }
  if (content.empty()) throw ToolError(options.input + " is empty: a GLPK file cannot hold 0 bytes");
  // Three sources are applied from weakest to strongest: the default (inverted), the header line,
  // then the command line. For a text that says glpk=plain, invert starts as false, and --invert
  // makes it true again.
  bool invert = encoded.invertedGiven ? encoded.inverted : true;
  if (options.invert) invert = true;
  if (options.plain) invert = false;
  auto lzss = std::make_unique<CLzss>();
  std::vector<uint8_t> glpk;
  if (!lzss->BuildGlpk(content, invert, glpk)) throw ToolError(options.input + " is too large");
  WriteFileOrFail(context, options.output, glpk);
}

}  // namespace

void SetupScript(CLI::App& command, ToolContext& context) {
  // Exactly one subcommand has to be given, so "script" on its own is a usage error instead of a
  // run that does nothing.
  command.require_subcommand(1);
  auto decode = command.add_subcommand("decode", "A script (.sce, or compiled .scb) as UTF-8 text with LF line ends");
  auto decodeOptions = std::make_shared<ScriptOptions>();
  decode->add_option("FILE", decodeOptions->input, "Script to read (.scb: compiled)")->required();
  decode->add_option("-o,--output", decodeOptions->output, "UTF-8 text file to write")->required();
  // The lambda owns a share of the options, since it runs only after this function has returned.
  decode->callback([&context, decodeOptions] { RunDecode(context, *decodeOptions); });

  auto encode = command.add_subcommand(
      "encode", "UTF-8 text back to a Shift-JIS script with CR LF line ends (compiled when OUT's extension is .scb)");
  auto encodeOptions = std::make_shared<ScriptOptions>();
  encode->add_option("FILE", encodeOptions->input, "UTF-8 text to read")->required();
  encode->add_option("-o,--output", encodeOptions->output, "Script to write (.scb: a GLPK container)")->required();
  auto invert = encode->add_flag("--invert", encodeOptions->invert,
                                 "Store a compiled payload inverted (the default unless the text's //scetool: line "
                                 "says glpk=plain)");
  // CLI11 refuses the two flags together, so the order of the two tests in RunEncode never has to
  // settle a conflict.
  encode->add_flag("--no-invert", encodeOptions->plain, "Store a compiled payload as it is")->excludes(invert);
  encode->callback([&context, encodeOptions] { RunEncode(context, *encodeOptions); });
}

}  // namespace sce::tool
