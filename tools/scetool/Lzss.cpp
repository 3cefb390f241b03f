// scetool lzss encode|decode IN OUT: raw LZSS streams (as GFB pictures hold them).
#include "resource/Lzss.h"

#include <memory>
#include <optional>

#include "Tool.h"

namespace sce::tool {

namespace {

struct LzssOptions {
  std::string input;
  std::string output;
  // Optional so that an explicit --size 0 differs from no --size at all.
  std::optional<uint64_t> size;
};

void AddFiles(CLI::App& command, LzssOptions& options, const char* inHelp, const char* outHelp) {
  command.add_option("IN", options.input, inHelp)->required();
  command.add_option("OUT", options.output, outHelp)->required();
}

}  // namespace

void SetupLzss(CLI::App& command, ToolContext& context) {
  command.require_subcommand(1);
  // Both subcommands bind to this one object; that works because exactly one of them runs.
  auto options = std::make_shared<LzssOptions>();

  CLI::App* encode = command.add_subcommand("encode", "Compress IN into a raw stream");
  AddFiles(*encode, *options, "Data to compress", "Stream to write");
  encode->callback([&context, options] {
    std::vector<uint8_t> data = ReadFileOrFail(context, options->input);
    auto lzss = std::make_unique<CLzss>();
    std::vector<uint8_t> stream = lzss->EncodeStream(data);
    uint32_t counted = 0;
    // Only the result code matters here: it decides the remark in the information line. The file
    // written is always the stream from EncodeStream, even when compression gains nothing.
    bool saves = lzss->Encode(data, nullptr, counted) == CLzss::kOk;
    WriteFileOrFail(context, options->output, stream);
    Info(context, "lzss: " + std::to_string(data.size()) + " -> " + std::to_string(stream.size()) + " bytes" +
                      (saves ? "" : " (saves 8 bytes or fewer: a GFB writer would store this data uncompressed)"));
  });

  CLI::App* decode = command.add_subcommand("decode", "Decompress a raw stream");
  AddFiles(*decode, *options, "Stream to decompress", "Data to write");
  decode->add_option("--size", options->size,
                     "Bytes to produce (the stream has no length); without it, decode until the stream ends");
  decode->callback([&context, options] {
    std::vector<uint8_t> stream = ReadFileOrFail(context, options->input);
    auto lzss = std::make_unique<CLzss>();
    std::vector<uint8_t> data;
    int result;
    // A size beyond the bound is refused before Decode is called: a 3-byte stream allows up to (3
    // + 1) * 9 = 36 bytes, so 37 is an error.
    if (options->size) {
      // One stream byte yields at most 9 output bytes: a larger size cannot be satisfied.
      if (*options->size > (stream.size() + 1) * 9) throw ToolError(options->input + " is too short for --size");
      result = lzss->Decode(stream, data, static_cast<size_t>(*options->size));
      // Counts as success, so OUT is still written.
      if (result == CLzss::kNothingToDo) result = CLzss::kOk;
    } else {
      result = lzss->DecodeAll(stream, data);
    }
    // Thrown before the write, so a damaged stream leaves no partial output.
    if (result != CLzss::kOk) throw ToolError(options->input + " ends before the data does: the stream is damaged");
    WriteFileOrFail(context, options->output, data);
  });
}

}  // namespace sce::tool
