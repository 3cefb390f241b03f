// scetool unpack PACK DIR: every member becomes a file of DIR. Names that
// could reach outside DIR are refused before anything is written.
#include <memory>

#include "ScriptText.h"
#include "Tool.h"
#include "common/ShiftJis.h"
#include "resource/PackArchive.h"
#include "resource/PathUtil.h"

namespace sce::tool {

namespace {

struct UnpackOptions {
  std::string pack;
  std::string directory;
  bool rawNames = false;
  bool convert = false;
};

// With --convert: pictures become NAME.png and scripts NAME.txt (UTF-8), so
// the names stay apart and say what they came from.
void WriteMember(ToolContext& context, const UnpackOptions& options, const std::string& host,
                 const std::vector<uint8_t>& data) {
  std::string path = options.directory + "/" + host;
  if (options.convert && IsPictureName(host)) {
    WriteFileOrFail(context, path + ".png", PictureToPng(data, host));
  } else if (options.convert && (HasExtension(host, ".sce") || HasExtension(host, ".scb"))) {
    ScriptSource source;
    if (!ReadScriptSource(host, data, source)) throw ToolError(host + " is not a readable GLPK file");
    std::string text, error;
    if (!DecodeScriptText(source, text, error)) throw ToolError(host + ": " + error);
    WriteFileOrFail(context, path + ".txt", std::vector<uint8_t>(text.begin(), text.end()));
  } else {
    WriteFileOrFail(context, path, data);
  }
}

// A host file name that stays inside the target directory: one component,
// no separator of either kind, no drive letter, not "." or "..". A raw
// Shift-JIS name may hold the byte of '\\' as the second byte of a character
// (as in 0x95 0x5C); only a '\\' of its own is a separator.
void CheckSafeName(const std::string& hostName, const std::string& shown, bool shiftJis) {
  bool separator = hostName.find_first_of("/:") != std::string::npos;
  for (size_t i = 0; i < hostName.size() && !separator; i += shiftJis ? CharLength(hostName, i) : 1)
    separator = hostName[i] == '\\';
  if (hostName.empty() || hostName == "." || hostName == ".." || separator)
    throw ToolError("refusing member \"" + shown + "\": its name could write outside the target directory");
}

void RunUnpack(ToolContext& context, const UnpackOptions& options) {
  FileSystem& fs = context.fs;
  CPackArchive pack(fs);
  OpenPackOrFail(context, pack, options.pack);

  // Every name is checked first, so a bad one leaves nothing half-extracted.
  const auto& entries = pack.entries();
  std::vector<std::string> hostNames;
  std::vector<bool> extract(entries.size(), true);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string host = options.rawNames ? entries[i].name : HostNameFromMember(entries[i].name);
    CheckSafeName(host, Printable(entries[i].name), options.rawNames);
    hostNames.push_back(host);
    // The runtime finds only the first of two names equal in letter case aside.
    if (pack.Find(entries[i].name) != static_cast<int>(i)) {
      extract[i] = false;
      Info(context, "unpack: skipping a second member named \"" + Printable(entries[i].name) +
                        "\" (only the first one can be found)");
    }
  }
  if (!fs.CreateDirectories(options.directory)) throw ToolError("cannot create directory " + options.directory);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!extract[i]) continue;
    Progress(context, "unpack", i + 1, entries.size(), hostNames[i]);
    std::vector<uint8_t> data;
    if (!pack.ReadMember(static_cast<int>(i), data)) throw ToolError("cannot read member " + hostNames[i]);
    WriteMember(context, options, hostNames[i], data);
  }
}

}  // namespace

void SetupUnpack(CLI::App& command, ToolContext& context) {
  auto options = std::make_shared<UnpackOptions>();
  command.add_option("PACK", options->pack, "GPK2 pack file")->required();
  command.add_option("DIR", options->directory, "Directory to write the members into (created when missing)")
      ->required();
  command.add_flag("--raw-names", options->rawNames, "Keep member names as stored instead of converting to UTF-8");
  command.add_flag("--convert", options->convert,
                   "Pictures as PNG (NAME.png) and scripts as UTF-8 text (NAME.txt, see script decode)");
  command.callback([&context, options] { RunUnpack(context, *options); });
}

}  // namespace sce::tool
