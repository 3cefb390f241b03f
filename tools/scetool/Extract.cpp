// scetool extract PACK NAME... [-o DIR]: some members of a pack as files.
// Names are looked up as the runtime does (letter case aside); every name is
// checked before anything is written.
#include <memory>

#include "Tool.h"

namespace sce::tool {

namespace {

struct ExtractOptions {
  std::string pack;
  std::vector<std::string> names;
  std::string directory = ".";
};

void RunExtract(ToolContext& context, const ExtractOptions& options) {
  CPackArchive pack(context.fs);
  OpenPackOrFail(context, pack, options.pack);
  std::vector<int> found;
  for (const std::string& name : options.names) {
    int index = pack.Find(MemberNameFromHost(name));
    if (index < 0) throw ToolError("no member \"" + name + "\" in " + options.pack);
    found.push_back(index);
  }
  if (!context.fs.CreateDirectories(options.directory)) throw ToolError("cannot create directory " + options.directory);
  for (size_t i = 0; i < found.size(); ++i) {
    const PackEntry& entry = pack.entries()[found[i]];
    std::string host = HostNameFromMember(entry.name);
    std::vector<uint8_t> data;
    if (!pack.ReadMember(found[i], data)) throw ToolError("cannot read member " + host + " of " + options.pack);
    Progress(context, "extract", i + 1, found.size(), host);
    WriteFileOrFail(context, options.directory + "/" + host, data);
  }
}

}  // namespace

void SetupExtract(CLI::App& command, ToolContext& context) {
  auto options = std::make_shared<ExtractOptions>();
  command.add_option("PACK", options->pack, "GPK2 pack file")->required();
  command.add_option("NAME", options->names, "Member names (UTF-8; letter case aside)")->required();
  command.add_option("-o,--output", options->directory, "Directory to write into (default: the current one)");
  command.callback([&context, options] { RunExtract(context, *options); });
}

}  // namespace sce::tool
