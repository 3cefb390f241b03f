/*
 * Gives the subcommands their common file access, messages and member name conversion. The
 * functions ending in OrFail turn a failed call into a ToolError, whose reason is worked out
 * afterwards by examining the path again. Messages go to standard error, which leaves standard
 * output free for a command's own data. The two name conversions accept a name only if converting
 * it back gives the same bytes.
 */
#include "Tool.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/TextCodec.h"

namespace sce::tool {

namespace {

// The system's reason why path cannot be written: the folder it goes into is
// missing or not writable, or the error of creating a file there.
std::string WriteReason(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name such as "a.sce" has no parent part and goes into the current folder.
  if (parent.empty()) parent = ".";
  std::error_code ec;
  // With an error_code the check does not throw; a folder that cannot be examined counts as
  // missing.
  if (!std::filesystem::is_directory(parent, ec)) return std::strerror(ENOENT);
  if (::access(parent.c_str(), W_OK) != 0) return std::strerror(errno);
  if (std::filesystem::is_directory(path, ec)) return std::strerror(EISDIR);
  // The fallback when the path itself shows no cause, so a full disk, for example, is also
  // reported as an I/O error.
  return std::strerror(EIO);
}

}  // namespace

// The checks run from the most basic cause to the least: missing, a directory, no permission. A
// path that passes them all gets the general I/O error.
std::string ReadFailure(ToolContext& context, const std::string& path) {
  if (!context.fs.Exists(path)) return "cannot read " + path + ": " + std::strerror(ENOENT);
  if (context.fs.IsDirectory(path)) return "cannot read " + path + ": " + std::strerror(EISDIR);
  if (::access(path.c_str(), R_OK) != 0) return "cannot read " + path + ": " + std::strerror(errno);
  return "cannot read " + path + ": " + std::strerror(EIO);
}

std::vector<uint8_t> ReadFileOrFail(ToolContext& context, const std::string& path) {
  // A directory is never passed to ReadAll, so the failure is reported as "is a directory".
  auto data = context.fs.IsDirectory(path) ? std::nullopt : context.fs.ReadAll(path);
  if (!data) throw ToolError(ReadFailure(context, path));
  // The explicit move is needed: returning a part of a local optional would otherwise copy the
  // whole file content.
  return std::move(*data);
}

void WriteFileOrFail(ToolContext& context, const std::string& path, const std::vector<uint8_t>& data) {
  if (!context.fs.WriteAll(path, data)) throw ToolError("cannot write " + path + ": " + WriteReason(path));
}

void OpenPackOrFail(ToolContext& context, CPackArchive& pack, const std::string& path) {
  // Checked apart from Open, so that a missing file or a directory is not described as a corrupt
  // pack.
  if (!context.fs.IsFile(path)) throw ToolError(ReadFailure(context, path));
  if (!pack.Open(path)) throw ToolError(path + " is not a GPK2 pack, or its directory is corrupt");
}

void Progress(const ToolContext& context, const char* command, size_t index, size_t count, std::string_view what) {
  if (context.quiet) return;
  // A string_view need not end in NUL, so its length is passed as the precision, which printf
  // expects as an int.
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

// No round trip is required here, so an error message can still show a name that
// HostNameFromMember refuses.
std::string Printable(std::string_view memberSjis) { return SjisToUtf8(memberSjis); }

}  // namespace sce::tool
