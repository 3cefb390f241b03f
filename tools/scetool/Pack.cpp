// scetool pack DIR OUT: every file of DIR becomes a member, in name order.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "Tool.h"
#include "resource/PackArchive.h"

namespace sce::tool {

namespace {

struct PackOptions {
  std::string directory;
  std::string output;
  bool rawNames = false;
  bool followSymlinks = false;
};

// A symbolic link among the files: packed as the file it names when that lies
// inside the directory (or --follow-symlinks is given); otherwise left out
// with the reason. False when the entry is left out.
bool TakeLink(ToolContext& context, const PackOptions& options, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return true;
  fs::path target = fs::canonical(path, ec);
  if (ec) {
    const bool loop = ec == std::errc::too_many_symbolic_link_levels;
    Warn(context,
         "pack: leaving out " + path + ": " + (loop ? "a symbolic link that loops" : "a dangling symbolic link"));
    return false;
  }
  fs::path dir = fs::canonical(options.directory, ec);
  auto [end, _] = std::mismatch(dir.begin(), dir.end(), target.begin(), target.end());
  if (end != dir.end() && !options.followSymlinks) {
    Warn(context, "pack: leaving out " + path + ": a symbolic link to " + target.string() +
                      ", outside the directory (--follow-symlinks packs it)");
    return false;
  }
  return true;
}

void RunPack(ToolContext& context, const PackOptions& options) {
  FileSystem& fs = context.fs;
  if (!fs.IsDirectory(options.directory)) throw ToolError(options.directory + " is not a directory");
  std::vector<std::string> names = fs.List(options.directory);
  CPackWriter writer;
  size_t index = 0;
  for (const std::string& name : names) {
    std::string path = options.directory + "/" + name;
    if (!TakeLink(context, options, path)) continue;
    // A name that resolves to nothing (a dangling link) is not the pack being written.
    if (auto self = fs.Resolve(path); self && self == fs.Resolve(options.output)) {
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
  command.add_flag("--follow-symlinks", options->followSymlinks,
                   "Also pack files that symbolic links name outside DIR (left out with a warning otherwise)");
  command.callback([&context, options] { RunPack(context, *options); });
}

}  // namespace sce::tool
