// scetool diff A B: two packs, two folders, or a pack and a folder, compared
// member by member (by name, letter case aside, and content). Exit 0 when
// they hold the same, 1 when they differ, 2 on bad input.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "Tool.h"

namespace sce::tool {

namespace {

struct DiffOptions {
  std::string a;
  std::string b;
};

// Members by lower-case UTF-8 name: shown name and bytes.
using Members = std::map<std::string, std::pair<std::string, std::vector<uint8_t>>>;

std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

Members Load(ToolContext& context, const std::string& path) {
  Members members;
  if (context.fs.IsDirectory(path)) {
    for (const std::string& name : context.fs.List(path)) {
      std::string file = path + "/" + name;
      if (context.fs.IsFile(file)) members[Folded(name)] = {name, ReadFileOrFail(context, file)};
    }
    return members;
  }
  CPackArchive pack(context.fs);
  OpenPackOrFail(context, pack, path);
  for (size_t i = 0; i < pack.entries().size(); ++i) {
    std::string name = Printable(pack.entries()[i].name);
    if (members.count(Folded(name))) continue;  // only the first of two such names can be found
    std::vector<uint8_t> data;
    if (!pack.ReadMember(static_cast<int>(i), data)) throw ToolError("cannot read member " + name + " of " + path);
    members[Folded(name)] = {name, std::move(data)};
  }
  return members;
}

}  // namespace

void SetupDiff(CLI::App& command, ToolContext& context) {
  auto options = std::make_shared<DiffOptions>();
  command.add_option("A", options->a, "A pack or a folder")->required();
  command.add_option("B", options->b, "A pack or a folder")->required();
  command.callback([&context, options] {
    Members a = Load(context, options->a);
    Members b = Load(context, options->b);
    int differences = 0;
    for (const auto& [key, member] : a) {
      auto other = b.find(key);
      if (other == b.end()) {
        std::printf("only in %s: %s\n", options->a.c_str(), member.first.c_str());
        ++differences;
      } else if (other->second.second != member.second) {
        std::printf("differs: %s (%zu -> %zu bytes)\n", member.first.c_str(), member.second.size(),
                    other->second.second.size());
        ++differences;
      }
    }
    for (const auto& [key, member] : b) {
      if (a.count(key)) continue;
      std::printf("only in %s: %s\n", options->b.c_str(), member.first.c_str());
      ++differences;
    }
    std::fflush(stdout);
    if (differences > 0) throw ToolExit{1};
  });
}

}  // namespace sce::tool
