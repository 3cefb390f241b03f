// scetool replace PACK NAME FILE: one member's content replaced by FILE (or
// added with --add). The pack is rewritten whole into a temporary file and
// renamed over the old one, so it is never left half-written.
#include <memory>

#include "Tool.h"

namespace sce::tool {

namespace {

struct ReplaceOptions {
  std::string pack;
  std::string name;
  std::string file;
  bool add = false;
};

void RunReplace(ToolContext& context, const ReplaceOptions& options) {
  CPackArchive pack(context.fs);
  OpenPackOrFail(context, pack, options.pack);
  std::string member = MemberNameFromHost(options.name);
  // A negative index means that no member matches, and the same index later decides between
  // replacing and appending. With --add and a name the pack already has, the member is therefore
  // replaced, not stored twice.
  int target = pack.Find(member);
  if (target < 0 && !options.add)
    throw ToolError("no member \"" + options.name + "\" in " + options.pack + " (--add adds it)");
  std::vector<uint8_t> content = ReadFileOrFail(context, options.file);

  CPackWriter writer;
  std::string why;
  const auto& entries = pack.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<uint8_t> data;
    if (static_cast<int>(i) == target) {
      // This stays a copy, because the closing message still needs content.size() after data has
      // been moved into the writer.
      data = content;
    } else if (!pack.ReadMember(static_cast<int>(i), data)) {
      throw ToolError("cannot read member " + Printable(entries[i].name) + " of " + options.pack);
    }
    // Each member goes back in its old position under its stored name bytes. A replaced member
    // thus keeps the pack's spelling of its name, even when NAME was typed in other letter case.
    if (!writer.Add(entries[i].name, std::move(data), &why))
      throw ToolError("cannot keep member " + Printable(entries[i].name) + ": " + why);
  }
  if (target < 0 && !writer.Add(member, content, &why)) throw ToolError("cannot add " + options.name + ": " + why);
  std::vector<uint8_t> built = writer.Build();
  // Members are read from pack up to this point, so it is reset only once the whole new pack is in
  // memory. Neither pack nor entries may be used below.
  pack.Reset();
  WriteFileOrFail(context, options.pack, built);
  Info(context, std::string("replace: ") + (target < 0 ? "added " : "replaced ") + options.name + " in " +
                    options.pack + " (" + std::to_string(content.size()) + " bytes)");
}

}  // namespace

void SetupReplace(CLI::App& command, ToolContext& context) {
  auto options = std::make_shared<ReplaceOptions>();
  command.add_option("PACK", options->pack, "GPK2 pack file, rewritten in place")->required();
  command.add_option("NAME", options->name, "Member name (UTF-8; letter case aside)")->required();
  command.add_option("FILE", options->file, "File whose bytes become the member")->required();
  command.add_flag("--add", options->add, "Add the member at the end when the pack has none of that name");
  // CLI11 runs the callback during parsing, after this function has returned. The captured
  // shared_ptr keeps alive the fields that the options write into, while context is held by
  // reference and must outlive the parse.
  command.callback([&context, options] { RunReplace(context, *options); });
}

}  // namespace sce::tool
