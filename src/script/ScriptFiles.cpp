#include "script/ScriptFiles.h"

#include <algorithm>
#include <filesystem>

#include "platform/FileSystem.h"

namespace sce {

namespace {

// The extension of the last path component, from its last '.'.
std::string_view Extension(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = file.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : file.substr(dot);
}

}  // namespace

bool ExtensionContains(std::string_view path, std::string_view pattern) {
  return Extension(path).find(pattern) != std::string_view::npos;
}

std::vector<std::string> ScriptFiles(FileSystem& fs, const std::string& folder) {
  std::vector<std::string> paths;
  for (const std::string& name : fs.List(folder)) {
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    // A read-flag file's temporary twin, left by an interrupted write, is no script either.
    if (fs.IsDirectory(path) || ExtensionContains(name, "sf0") || name.find(".sf0.tmp") != std::string::npos) continue;
    paths.push_back(std::move(path));
  }
  return paths;
}

// The path as written is tried first; only a path that needs the
// case-insensitive lookup pays for it.
bool FileStamp(FileSystem& files, const std::string& path, int64_t& size, int64_t& modified) {
  std::error_code ec;
  std::filesystem::path host = path;
  auto time = std::filesystem::last_write_time(host, ec);
  if (ec) {
    auto resolved = files.Resolve(path);
    if (!resolved) return false;
    host = *resolved;
    time = std::filesystem::last_write_time(host, ec);
    if (ec) return false;
  }
  auto bytes = std::filesystem::file_size(host, ec);
  if (ec) return false;
  size = int64_t(bytes);
  modified = int64_t(time.time_since_epoch().count());
  return true;
}

std::string ScriptsStamp(FileSystem& fs, const std::string& folder) {
  std::vector<std::string> paths = ScriptFiles(fs, folder);
  std::sort(paths.begin(), paths.end());
  std::string stamp;
  for (const std::string& path : paths) {
    int64_t size = -1, modified = 0;
    FileStamp(fs, path, size, modified);  // an unreadable one stamps as -1 and fails when loaded
    stamp += std::to_string(size) + "\t" + std::to_string(modified) + "\t" + path + "\n";
  }
  return stamp;
}

}  // namespace sce
