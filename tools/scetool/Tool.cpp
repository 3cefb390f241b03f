#include "Tool.h"

#include <cstdio>

#include "platform/TextCodec.h"

namespace sce::tool {

std::vector<uint8_t> ReadFileOrFail(ToolContext& context, const std::string& path) {
  if (context.fs.IsDirectory(path)) throw ToolError(path + " is a directory, not a file");
  auto data = context.fs.ReadAll(path);
  if (!data) throw ToolError("cannot read " + path);
  return std::move(*data);
}

void WriteFileOrFail(ToolContext& context, const std::string& path, const std::vector<uint8_t>& data) {
  if (!context.fs.WriteAll(path, data)) throw ToolError("cannot write " + path);
}

void Progress(const ToolContext& context, const char* command, size_t index, size_t count, std::string_view what) {
  if (context.quiet) return;
  std::fprintf(stderr, "%s: [%zu/%zu] %.*s\n", command, index, count, static_cast<int>(what.size()), what.data());
}

void Info(const ToolContext& context, const std::string& line) {
  if (!context.quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

void Warn(const ToolContext&, const std::string& line) { std::fprintf(stderr, "warning: %s\n", line.c_str()); }

std::string HostNameFromMember(std::string_view memberSjis) {
  std::string utf8 = SjisToUtf8(memberSjis);
  if (Utf8ToSjis(utf8) != memberSjis)
    throw ToolError("member name \"" + utf8 + "\" is not valid Shift-JIS (use --raw-names to keep its bytes)");
  return utf8;
}

std::string MemberNameFromHost(std::string_view hostUtf8) {
  std::string sjis = Utf8ToSjis(hostUtf8);
  if (SjisToUtf8(sjis) != hostUtf8)
    throw ToolError("file name \"" + std::string(hostUtf8) +
                    "\" has no Shift-JIS form (use --raw-names to store its bytes as they are)");
  return sjis;
}

std::string Printable(std::string_view memberSjis) { return SjisToUtf8(memberSjis); }

}  // namespace sce::tool
