#pragma once
// Shared pieces of the scetool subcommands.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "resource/PackArchive.h"

namespace sce::tool {

// Bad input or a failed write: main prints the message as one line and exits with 2.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A finished command whose exit code is not 0 (diff: 1 when the two differ).
struct ToolExit {
  int code;
};

struct ToolContext {
  FileSystem fs;
  bool quiet = false;
};

// One subcommand: its name, its one-line description, and the function that
// adds its options and its callback to the CLI11 subcommand made for it.
struct Subcommand {
  const char* name;
  const char* description;
  void (*setup)(CLI::App& command, ToolContext& context);
};
extern const std::vector<Subcommand> kSubcommands;

// "cannot read PATH: <the system's reason>".
std::string ReadFailure(ToolContext& context, const std::string& path);
std::vector<uint8_t> ReadFileOrFail(ToolContext& context, const std::string& path);
// Written whole or not at all (a temporary file renamed over the old one).
void WriteFileOrFail(ToolContext& context, const std::string& path, const std::vector<uint8_t>& data);
void OpenPackOrFail(ToolContext& context, CPackArchive& pack, const std::string& path);

// A picture member (.gfb .gef .bmp .jpg, any case) as PNG; ToolError when it does not decode.
bool IsPictureName(const std::string& name);
std::vector<uint8_t> PictureToPng(const std::vector<uint8_t>& file, const std::string& name);

// "[index/count] what" on standard error, unless quiet.
void Progress(const ToolContext& context, const char* command, size_t index, size_t count, std::string_view what);
// A line of information on standard error, unless quiet.
void Info(const ToolContext& context, const std::string& line);
// Something left out or changed that the user should know of, also with -q.
void Warn(const ToolContext& context, const std::string& line);

// Member names are Shift-JIS; host file names are UTF-8. Both conversions
// fail (ToolError) unless the name comes back unchanged.
std::string HostNameFromMember(std::string_view memberSjis);
std::string MemberNameFromHost(std::string_view hostUtf8);
// A member name shown on the terminal (undecodable bytes as U+FFFD).
std::string Printable(std::string_view memberSjis);

}  // namespace sce::tool
