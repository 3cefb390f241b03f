// scetool translation extract GAME_DIR [-o FILE]: the table of every text the
// game's scripts show (Print texts and Select texts), keyed by script and
// statement offset, with a hash of each original; translators fill in its
// last column and the runtime shows their texts instead.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "DoctorScan.h"
#include "ScriptText.h"
#include "Tool.h"
#include "platform/TextCodec.h"
#include "resource/PathUtil.h"
#include "translation/TextScan.h"
#include "translation/TranslationTable.h"

namespace sce::tool {

namespace {

constexpr const char* kSystemScript = "system.sce";

struct ExtractOptions {
  std::string gameDir;
  std::string output;
  bool withOriginals = false;
};

std::string TextOf(const std::vector<uint8_t>& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return std::string(text.substr(0, text.find('\0')));  // the runtime reads up to the first NUL
}

// Appends one row per text found, after the rows already there. Offset and hash belong to the
// Shift-JIS script, not to the UTF-8 form in row.original, so a change to that conversion leaves
// the keys alone.
void AddScript(const std::string& path, const std::string& text, bool withOriginals,
               std::vector<translation::Row>& rows) {
  for (const translation::FoundText& found : translation::ScanTexts(text)) {
    translation::Row row;
    row.script = translation::ScriptKey(path);
    row.offset = found.offset;
    row.line = found.line;
    row.item = found.item;
    row.hash = translation::TextHash(found.sjis);
    row.original = SjisToUtf8(found.sjis);
    if (withOriginals) row.translation = row.original;
    rows.push_back(std::move(row));
  }
}

void RunExtract(ToolContext& context, const ExtractOptions& given) {
  FileSystem& fs = context.fs;
  // The table's path is the caller's, taken before the tool enters the game folder.
  ExtractOptions options = given;
  // An empty path and "-" both mean standard output and must stay as they are, since absolute()
  // would turn "-" into a file name. Started in /work, "-o t.tsv" becomes /work/t.tsv and still
  // points there after the change of folder.
  if (!options.output.empty() && options.output != "-") {
    std::error_code ec;
    options.output = std::filesystem::absolute(options.output, ec).string();
  }
  if (!fs.IsDirectory(options.gameDir)) throw ToolError(ReadFailure(context, options.gameDir));
  // From here on relative paths start at the game folder, so a relative gameDir no longer names
  // it.
  if (!fs.ChangeDirectory(options.gameDir)) throw ToolError("cannot enter " + options.gameDir);
  // A failure here ends the command, because this script also tells where the others are.
  const std::string system = TextOf(ReadFileOrFail(context, kSystemScript));
  std::vector<translation::Row> rows;
  AddScript(kSystemScript, system, options.withOriginals, rows);

  const ScriptScan scan = ScanScript(system);
  if (scan.scriptFolder.empty())
    throw ToolError(std::string(kSystemScript) + " does not set the script folder (SetSysParam($sys_scriptfolder,...))");
  // When the folder is set more than once, the last setting found is used. The check above
  // guarantees that there is one.
  const std::string folder = scan.scriptFolder.back().name;
  if (!fs.IsDirectory(folder)) throw ToolError("the script folder " + folder + " does not exist");
  std::vector<std::string> names = fs.List(folder);
  // Sorting makes the table's order independent of the order in which the file system lists names.
  // The rows of system.sce were added earlier and stay first.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    // Files with this extension are left out without a warning, and so are subfolders.
    if (HasExtension(name, "sf0") || !fs.IsFile(path)) continue;
    ScriptSource source;
    // A damaged container costs only its own rows and a warning, while a file that cannot be read
    // at all makes ReadFileOrFail end the command.
    if (!ReadScriptSource(name, ReadFileOrFail(context, path), source)) {
      Warn(context, path + " cannot be read as a script; left out");
      continue;
    }
    // The content has already been unpacked, so offsets in a compiled script count from the start
    // of its text, not of the container.
    AddScript(path, TextOf(source.content), options.withOriginals, rows);
  }
  // The table is complete before any output begins, so a failure above leaves an existing table
  // file untouched.
  const std::string table = translation::WriteTable(rows);
  if (options.output.empty() || options.output == "-") {
    std::fwrite(table.data(), 1, table.size(), stdout);
    std::fflush(stdout);
  } else {
    WriteFileOrFail(context, options.output, std::vector<uint8_t>(table.begin(), table.end()));
  }
  Info(context, "translation: " + std::to_string(rows.size()) + " texts");
}

}  // namespace

void SetupTranslation(CLI::App& command, ToolContext& context) {
  command.require_subcommand(1);
  auto extract = command.add_subcommand(
      "extract", "The table of every Print and Select text of a game folder, to translate (UTF-8, tab separated)");
  auto options = std::make_shared<ExtractOptions>();
  extract->add_option("GAME_DIR", options->gameDir, "The game folder (system.sce and its script folder)")->required();
  extract->add_option("-o,--output", options->output, "Table to write (default: standard output)");
  extract->add_flag("--with-originals", options->withOriginals,
                    "Fill the translation column with the original texts, to be edited in place");
  // The options are shared with the lambda because it runs after this function has returned.
  extract->callback([&context, options] { RunExtract(context, *options); });
}

}  // namespace sce::tool
