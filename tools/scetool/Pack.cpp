// scetool pack DIR OUT: every file of DIR becomes a member, in name order.
#include <memory>

#include "Tool.h"
#include "resource/PackArchive.h"

namespace sce::tool {

namespace {

struct PackOptions {
  std::string directory;
  std::string output;
  bool rawNames = false;
};

void RunPack(ToolContext& context, const PackOptions& options) {
  FileSystem& fs = context.fs;
  if (!fs.IsDirectory(options.directory)) throw ToolError(options.directory + " is not a directory");
  std::vector<std::string> names = fs.List(options.directory);
  CPackWriter writer;
  size_t index = 0;
  for (const std::string& name : names) {
    std::string path = options.directory + "/" + name;
    if (fs.Resolve(path) == fs.Resolve(options.output)) {
      Info(context, "pack: leaving out " + path + ", the pack being written");
      continue;
    }
    if (fs.IsDirectory(path))
      throw ToolError(path + " is a directory: a pack holds the files of one directory, without subdirectories");
    std::string member = options.rawNames ? name : MemberNameFromHost(name);
    Progress(context, "pack", ++index, names.size(), name);
    std::string why;
    if (!writer.Add(member, ReadFileOrFail(context, path), &why)) throw ToolError("cannot add " + path + ": " + why);
  }
  WriteFileOrFail(context, options.output, writer.Build());
  Info(context, "pack: wrote " + options.output + " with " + std::to_string(writer.size()) + " members");
}

}  // namespace

void SetupPack(CLI::App& command, ToolContext& context) {
  auto options = std::make_shared<PackOptions>();
  command.add_option("DIR", options->directory, "Directory whose files become the members")->required();
  command.add_option("OUT", options->output, "Pack file to write (named like the directory it stands for)")->required();
  command.add_flag("--raw-names", options->rawNames, "Store file names as they are instead of converting to Shift-JIS");
  command.callback([&context, options] { RunPack(context, *options); });
}

}  // namespace sce::tool
