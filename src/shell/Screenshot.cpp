// The player's screenshot key: the picture the window shows, at the game's
// own 800 x 600, written as a PNG named after the game folder and the time.
#include "shell/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/Engine.h"

namespace sce {

namespace {

// getenv gives null for an unset variable, and a std::string may not be built from null; unset and
// empty therefore both read as "".
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The file names the folder in double quotes; "$HOME" may start it.
std::string QuotedPath(std::string_view value, const std::string& home) {
  // The size test comes first because front() on an empty view is undefined; a missing opening or
  // closing quote gives the empty result.
  if (value.size() < 2 || value.front() != '"') return {};
  size_t end = value.find('"', 1);
  if (end == std::string_view::npos) return {};
  std::string_view path = value.substr(1, end - 1);
  if (path.starts_with("$HOME")) {
    // With home "/home/u", "$HOME/Pics" gives "/home/u/Pics" and a bare "$HOME" gives "/home/u";
    // "$HOMEDIR" is refused, since the character after the five of "$HOME" has to be a slash.
    if (home.empty() || (path.size() > 5 && path[5] != '/')) return {};
    return home + std::string(path.substr(5));
  }
  if (!path.starts_with("/")) return {};
  return std::string(path);
}

}  // namespace

std::string PicturesDirFromUserDirs(std::string_view text, const std::string& home) {
  std::string found;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // A last line without a newline moves pos to the end of the text, which ends the loop.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    // The search goes on after a match, so the last such line wins, even when it is malformed and
    // sets found back to empty.
    if (line.starts_with(kKey)) found = QuotedPath(line.substr(kKey.size()), home);
  }
  return found;
}

std::string ScreenshotFolder() {
  const std::string home = Env("HOME");
  std::string pictures = Env("XDG_PICTURES_DIR");
  // A relative path counts as unset and falls through to user-dirs.dirs.
  if (!pictures.starts_with("/")) pictures.clear();
  if (pictures.empty()) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (!config.starts_with("/")) config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
      std::ifstream in(config + "/user-dirs.dirs", std::ios::binary);
      std::stringstream text;
      // If the file does not open, text stays empty, the parser finds nothing and ~/Pictures is
      // used.
      if (in) text << in.rdbuf();
      pictures = PicturesDirFromUserDirs(text.str(), home);
    }
  }
  if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
  if (pictures.empty()) return {};
  while (pictures.size() > 1 && pictures.back() == '/') pictures.pop_back();
  return pictures + "/sce";
}

std::string FreeScreenshotPath(const std::string& folder, const std::string& stem) {
  std::error_code ec;
  std::string path = folder + "/" + stem + ".png";
  // Counting starts at 2 because the plain stem is the first picture. A failed exists() reads as
  // false and ends the search, and the bound ends it at "-999".
  for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
    path = folder + "/" + stem + "-" + std::to_string(n) + ".png";
  return path;
}

void CEngine::TakeScreenshot() {
  const std::string folder = ScreenshotFolder();
  if (folder.empty()) {
    platform.Diag().Note("screenshot: no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code decides, not the return value: create_directories also returns false when the
  // folder already exists.
  if (ec) {
    platform.Diag().Note("screenshot: cannot make " + folder + ": " + ec.message());
    std::fprintf(stderr, "sce: cannot make the screenshot folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return;
  }
  // absolute(".") ends in "/.", so parent_path() strips the dot and filename() gives the folder:
  // "/games/foo/." becomes "foo". This relies on the working directory being the game's folder. In
  // the root directory the name is empty and "sce" stands in.
  std::string game = std::filesystem::absolute(".", ec).parent_path().filename().string();
  if (game.empty() || game == "." || game == "/") game = "sce";
  const LocalTime t = platform.GetLocalTime();
  char stamp[48];
  // The stamp is only as fine as one second; a second picture within it gets "-2" from
  // FreeScreenshotPath.
  std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  const std::string path = FreeScreenshotPath(folder, game + stamp);
  if (!platform.WriteScreenshot(path)) {
    platform.Diag().Note("screenshot: cannot write " + path);
    std::fprintf(stderr, "sce: cannot write the screenshot %s\n", path.c_str());
    return;
  }
  platform.Diag().Note("screenshot: " + path);
}

}  // namespace sce
