/*
 * Turns the in-memory file map into files on disk. Write splits the map into loose files and pack
 * members, builds each pack into one blob stored under its directory's path, and sends the lot
 * through the same compare-and-write step. That step reports whether a file changed, which decides
 * whether the data derived from the scripts is deleted at the end.
 */
#include "GameOutput.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FileSystem.h"
#include "resource/PackArchive.h"

namespace sce::demo {

namespace fs = std::filesystem;

namespace {

bool SameContent(const fs::path& p, const Bytes& data) {
  std::error_code ec;
  // The size is compared first, so a file is read in full only when the lengths already match.
  if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != data.size()) return false;
  std::ifstream in(p, std::ios::binary);
  Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == data;
}

// Writes data at p unless it is there already; a directory in the way (a
// pack that used to be loose files, or the other way round) is removed.
// Returns 1 written, 0 unchanged, -1 failed.
int WriteIfChanged(const fs::path& p, const Bytes& data) {
  std::error_code ec;
  if (SameContent(p, data)) return 0;
  if (fs::is_directory(p, ec)) fs::remove_all(p, ec);
  // Climbs from the parent towards the root and removes the first plain file in the way;
  // create_directories could not make a directory over it.
  for (fs::path d = p.parent_path(); !d.empty() && d != d.root_path(); d = d.parent_path()) {
    if (fs::exists(d, ec) && !fs::is_directory(d, ec)) {
      fs::remove(d, ec);  // a pack file that is now a directory
      break;
    }
  }
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return out.good() ? 1 : -1;
}

}  // namespace

bool GameOutput::Write(const std::string& root, const std::string& scriptFolder, std::string& error) const {
  std::map<std::string, Bytes> loose;
  std::map<std::string, CPackWriter> packs;
  for (const auto& [path, data] : files_) {
    std::string dir = fs::path(path).parent_path().string();
    // Only the immediate parent counts: with "gfb/bg" declared, "gfb/bg/a.gfb" becomes member
    // "a.gfb", while "gfb/bg/x/a.gfb" stays loose.
    if (packs_.count(dir)) {
      if (!packs[dir].Add(fs::path(path).filename().string(), data, &error)) return false;
    } else {
      loose[path] = data;
    }
  }
  // packs holds only directories that received a member, so a declared pack without files produces
  // nothing.
  for (const auto& [dir, writer] : packs) loose[dir] = writer.Build();

  bool scriptsChanged = false;
  for (const auto& [path, data] : loose) {
    int r = WriteIfChanged(fs::path(root) / path, data);
    if (r < 0) {
      error = "cannot write " + (fs::path(root) / path).string();
      return false;
    }
    bool isScript = path == "system.sce" || fs::path(path).parent_path() == scriptFolder;
    if (r > 0 && isScript) scriptsChanged = true;
  }
  if (scriptsChanged) {
    std::error_code ec;
    fs::remove(fs::path(root) / "dat_c/system.dat", ec);
    fs::remove(fs::path(root) / "dat/game.dat", ec);
    for (const auto& entry : fs::directory_iterator(fs::path(root) / scriptFolder, ec))
      if (entry.path().extension() == ".sf0") fs::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace sce::demo
