// scetool list PACK: one line per member, "offset size name".
#include <cstdio>
#include <memory>

#include "Tool.h"
#include "resource/PackArchive.h"

namespace sce::tool {

void SetupList(CLI::App& command, ToolContext& context) {
  // Filled by the parser after this function returns, so the callback shares ownership of the
  // string.
  auto pack = std::make_shared<std::string>();
  command.add_option("PACK", *pack, "GPK2 pack file")->required();
  command.callback([&context, pack] {
    CPackArchive archive(context.fs);
    // Tested before Open so that a missing file is not reported as a corrupt pack.
    if (!context.fs.IsFile(*pack)) throw ToolError("cannot read " + *pack);
    if (!archive.Open(*pack)) throw ToolError(*pack + " is not a GPK2 pack, or its directory is corrupt");
    std::printf("%10s %10s  %s\n", "offset", "size", "name");
    // Members appear in the order of the archive's directory, unsorted.
    for (const PackEntry& e : archive.entries())
      std::printf("%10d %10d  %s\n", e.offset, e.size, Printable(e.name).c_str());
  });
}

}  // namespace sce::tool
