/*
 * Keeps a window rectangle between runs as a four-key TOML file named after a hash of the game
 * directory. WindowPlacePath picks the file; the loader and the saver take that path, and an empty
 * one means nothing to load and a failed save.
 */
#include "platform/sdl/WindowPlace.h"

#include <toml++/toml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace sce {

namespace {

constexpr int kMaxExtent = 1 << 15;

}  // namespace

std::string WindowPlacePath(const std::string& gameDir) {
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state && *state == '/')
    base = state;
  else if (home && *home)
    base = std::string(home) + "/.local/state";
  else
    return {};
  std::error_code ec;
  // Resolving the path first lets different spellings of one directory, such as a relative one or
  // one through a symlink, hash to the same file.
  std::string real = std::filesystem::weakly_canonical(std::filesystem::absolute(gameDir, ec), ec).string();
  char name[48];
  snprintf(name, sizeof name, "/sce/window-%016zx.toml", std::hash<std::string>{}(real));
  return base + name;
}

std::optional<WindowPlace> LoadWindowPlace(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  toml::table t;
  try {
    t = toml::parse(in, path);
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
  auto x = t["x"].value<int64_t>(), y = t["y"].value<int64_t>();
  auto w = t["width"].value<int64_t>(), h = t["height"].value<int64_t>();
  if (!x || !y || !w || !h) return std::nullopt;
  // Positions may be negative, sizes may not: x = -1200 passes, width = 0 doesn't. The bounds also
  // keep the casts to int below from overflowing.
  if (*w <= 0 || *h <= 0 || *w > kMaxExtent || *h > kMaxExtent || std::abs(*x) > kMaxExtent ||
      std::abs(*y) > kMaxExtent)
    return std::nullopt;
  return WindowPlace{int(*x), int(*y), int(*w), int(*h)};
}

bool SaveWindowPlace(const std::string& path, const WindowPlace& place) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "x = " << place.x << "\ny = " << place.y << "\nwidth = " << place.width << "\nheight = " << place.height
        << "\n";
    if (!out.flush()) return false;
  }
  // The inner block has closed the stream by now. A failed flush returned earlier, leaving the old
  // file untouched.
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

}  // namespace sce
