// scetool doctor GAME_DIR: checks a game folder before it is run and prints
// one "file:line: finding" line per fault. Exit 0 when clean, 1 otherwise.
// The engine's own pieces decide: its file lookup, packs, picture and sound
// decoders, command and draw-mode names and its sce.toml reader.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "DoctorScan.h"
#include "ScriptText.h"
#include "Tool.h"
#include "graphics/image/ImageFile.h"
#include "resource/GameConfig.h"
#include "resource/PathUtil.h"
#include "resource/ResourceFile.h"
#include "script/ScriptText.h"
#include "sound/audlib2/OggFileReader.h"
#include "sound/audlib2/PlainWavFileReader.h"

namespace sce::tool {

namespace {

constexpr const char* kSystemScript = "system.sce";
constexpr const char* kBlackBackground = "./gfb/bg/black.gfb";

class Doctor {
 public:
  explicit Doctor(ToolContext& context) : fs_(context.fs) {}

  // The checks run in a needed order. Entering the game folder first makes the later relative
  // paths work. The scripts are scanned before CheckNames, which needs their names and jumps, and
  // before CheckAssets, so a broken file that a script names is reported at that script's line and
  // not a second time without one.
  int Run(const std::string& gameDir) {
    if (!fs_.IsDirectory(gameDir)) throw ToolError(ReadFailureOf(gameDir));
    if (!fs_.ChangeDirectory(gameDir)) throw ToolError("cannot enter " + gameDir);
    CheckConfig();
    std::string folder = CheckSystemScript();
    if (!folder.empty()) CheckScripts(folder);
    CheckNames();
    CheckAssets();
    if (!LocateResource(fs_, kBlackBackground))
      Report("", 0, std::string("the black background ") + kBlackBackground + " is missing");
    // By file, then line; the walk's own order within a line.
    std::stable_sort(report_.begin(), report_.end(),
                     [](const Line& a, const Line& b) { return a.file != b.file ? a.file < b.file : a.line < b.line; });
    for (const Line& line : report_) std::printf("%s\n", line.text.c_str());
    std::fflush(stdout);
    // The count goes to stderr, so standard output holds nothing but findings.
    std::fprintf(stderr, "doctor: %zu finding%s\n", report_.size(), report_.size() == 1 ? "" : "s");
    return report_.empty() ? 0 : 1;
  }

 private:
  std::string ReadFailureOf(const std::string& path) {
    return fs_.Exists(path) ? path + " is not a directory" : "cannot read " + path + ": No such file or directory";
  }

  void Report(const std::string& file, int line, const std::string& message) {
    std::string place = file.empty() ? "" : file + (line > 0 ? ":" + std::to_string(line) : "") + ": ";
    report_.push_back({file, line, place + message});
  }

  void CheckConfig() {
    // A game without sce.toml is no finding.
    if (!fs_.IsFile("sce.toml")) return;
    GameConfig config;
    if (!config.Load(fs_, "sce.toml")) Report("", 0, config.Error());  // the reader names file, line and column
  }

  // The script folder the system script sets, or "" when it cannot be told.
  std::string CheckSystemScript() {
    auto data = fs_.ReadAll(kSystemScript);
    if (!data) {
      Report(kSystemScript, 0, "missing: the runtime runs it on the first start");
      return "";
    }
    // Besides finding the folder, this records the system script's own names, jumps and files.
    ScriptScan scan = Scan(kSystemScript, *data);
    if (scan.scriptFolder.empty()) {
      Report(kSystemScript, 0, "does not set the script folder (SetSysParam($sys_scriptfolder,./sce);)");
      return "";
    }
    // If the script sets the folder several times, the last setting counts.
    std::string folder = scan.scriptFolder.back().name;
    if (!fs_.IsDirectory(folder)) {
      Report(kSystemScript, scan.scriptFolder.back().line, "the script folder \"" + folder + "\" does not exist");
      return "";
    }
    return folder;
  }

  void CheckScripts(const std::string& folder) {
    // Shortens "./sce" to "sce" for the messages; the files are still read through the folder as
    // the script gives it.
    std::string shown = folder.rfind("./", 0) == 0 ? folder.substr(2) : folder;
    for (const std::string& name : fs_.List(folder)) {
      std::string path = folder + "/" + name;
      if (HasExtension(name, "sf0") || !fs_.IsFile(path)) continue;
      auto file = fs_.ReadAll(path);
      ScriptSource source;
      if (!file || !ReadScriptSource(name, *file, source)) {
        Report(shown + "/" + name, 0, "cannot be read as a script");
        continue;
      }
      // The returned scan is not needed here: Scan has already entered its results in the shared
      // tables.
      Scan(shown + "/" + name, source.content);
    }
  }

  ScriptScan Scan(const std::string& shown, const std::vector<uint8_t>& bytes) {
    ScriptScan scan = ScanScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (const Finding& f : scan.findings) Report(shown, f.line, f.message);
    for (const NamedPlace& p : scan.functions) Define(shown, p, "function");
    for (const NamedPlace& p : scan.labels) Define(shown, p, "label");
    // Jumps are kept for CheckNames, since the target may be defined in a script read later. Files
    // can be checked at once.
    for (const NamedPlace& p : scan.jumps) jumps_.push_back({shown, p});
    for (const NamedPlace& p : scan.files) CheckFile(shown, p);
    return scan;
  }

  static std::string Key(const std::string& name) {
    std::string key = name;
    // Goes through unsigned char because tolower is undefined for the negative values that bytes
    // above 0x7F have in a signed char.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
  }

  // Functions and labels share one table: the first of a name wins, a second stops the first start.
  void Define(const std::string& file, const NamedPlace& place, const char* kind) {
    // emplace leaves an existing entry as it is, so it->second is the place of the first
    // definition, which the message then names.
    auto [it, added] = names_.emplace(Key(place.name), file + ":" + std::to_string(place.line));
    if (!added)
      Report(file, place.line, std::string(kind) + " \"" + place.name + "\" is already defined at " + it->second);
  }

  void CheckNames() {
    if (!names_.count(Key("Title")))
      Report(kSystemScript, 0, "no script of the script folder defines the function Title");
    for (const auto& [file, place] : jumps_)
      if (!names_.count(Key(place.name)))
        Report(file, place.line, "no function or label \"" + place.name + "\" to go to");
  }

  void CheckFile(const std::string& file, const NamedPlace& place) {
    // A file is looked at once per spelling, letter case aside, so one named by many scripts gives
    // a single finding, at the first place scanned.
    if (!checked_.emplace(Key(place.name), true).second) return;
    if (!LocateResource(fs_, place.name)) {
      Report(file, place.line, "\"" + place.name + "\" not found (letter case aside, \\ or /, packs)");
      return;
    }
    // Files that are neither picture nor sound pass once they are found.
    if (IsPictureFile(place.name) && !LoadImageFile(fs_, place.name))
      Report(file, place.line, "the picture \"" + place.name + "\" does not decode");
    else if (IsSoundFile(place.name) && !SoundDecodes(place.name))
      Report(file, place.line, "the sound \"" + place.name + "\" does not decode");
  }

  bool SoundDecodes(const std::string& path) {
    std::unique_ptr<audlib2::CWaveReader> reader;
    // The path is folded so that ".OGG" takes this branch too.
    if (HasExtension(Key(path), "ogg")) {
      auto where = LocateResource(fs_, path);
      if (!where) return false;
      // The Ogg reader gets a window of base and size within the located file, which lets it play
      // a pack member in place. The window owns the open file, and moving it hands that to the
      // reader.
      audlib2::FileWindowSource window;
      window.file = std::make_unique<FileReader>();
      if (!window.file->Open(fs_, where->file)) return false;
      window.base = where->offset;
      window.size = where->size;
      auto ogg = std::make_unique<audlib2::COggFileReader>(fs_);
      if (!ogg->OpenWindow(std::move(window))) return false;
      reader = std::move(ogg);
    } else {
      auto wav = std::make_unique<audlib2::CPlainWavFileReader>(fs_);
      if (!wav->Open(path)) return false;
      reader = std::move(wav);
    }
    // One read of up to 65536 bytes decides. It shows that the sound opens and starts to decode,
    // not that it is intact to its end.
    std::vector<uint8_t> buffer(1 << 16);
    uint32_t got = 0;
    return reader->Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &got);
  }

  // Every picture and sound of the game folder, loose or in a pack, decodes.
  void CheckAssets() {
    // The walk uses the error_code forms, so a folder that cannot be read ends it instead of
    // throwing.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(".", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // Turns "./gfb/a.gfb" into "gfb/a.gfb", with forward slashes on all platforms.
      std::string path = it->path().lexically_normal().generic_string();
      if (IsPictureFile(path) || IsSoundFile(path)) {
        CheckAsset(path);
      } else if (it->path().extension().empty()) {
        // A file without an extension may be a pack; one that does not open as a pack is passed
        // over without a finding.
        CPackArchive pack(fs_);
        if (!pack.Open(path)) continue;
        for (const PackEntry& entry : pack.entries()) {
          // A member is addressed as if the pack were a folder: pack path, slash, member name.
          std::string member = path + "/" + entry.name;
          if (IsPictureFile(entry.name) || IsSoundFile(entry.name)) CheckAsset(member);
        }
      }
    }
  }

  void CheckAsset(const std::string& path) {
    // The "./" is put back so that the key equals that of a script's "./gfb/a.gfb", and a file
    // CheckFile has handled is skipped.
    if (!checked_.emplace(Key("./" + path), true).second) return;
    bool ok = IsPictureFile(path) ? LoadImageFile(fs_, path) != nullptr : SoundDecodes(path);
    if (!ok)
      Report(Printable(path), 0, IsPictureFile(path) ? "the picture does not decode" : "the sound does not decode");
  }

  FileSystem& fs_;
  struct Line {
    std::string file;
    int line;
    std::string text;
  };
  std::vector<Line> report_;
  // Folded function or label name to the "file:line" of its first definition.
  std::map<std::string, std::string> names_;
  std::vector<std::pair<std::string, NamedPlace>> jumps_;
  // Used as a set: the value is true throughout and only the presence of a key matters.
  std::map<std::string, bool> checked_;
};

}  // namespace

void SetupDoctor(CLI::App& command, ToolContext& context) {
  // The callback runs after this function has returned, so the option's string is shared with it
  // to stay alive until then.
  auto gameDir = std::make_shared<std::string>();
  command.add_option("GAME_DIR", *gameDir, "The game folder (system.sce, sce.toml, the script folder, gfb/...)")
      ->required();
  command.callback([&context, gameDir] {
    int code = Doctor(context).Run(*gameDir);
    // Findings leave as ToolExit with code 1; a run without any returns normally.
    if (code != 0) throw ToolExit{code};
  });
}

}  // namespace sce::tool
