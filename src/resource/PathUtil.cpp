#include "resource/PathUtil.h"

#include <algorithm>

#include "common/ShiftJis.h"
#include "platform/FileSystem.h"

namespace sce {

namespace {

// Position of the last byte c that is not the second half of a double-byte
// character, or npos.
size_t FindLastChar(std::string_view text, char c) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < text.size(); i += CharLength(text, i))
    if (text[i] == c) found = i;
  return found;
}

// Start of the last component (after the last '/' or '\').
size_t LastComponentStart(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); i += CharLength(path, i))
    if (path[i] == '/' || path[i] == '\\') start = i + 1;
  return start;
}

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// One character of a name folded for comparison: ASCII letters and the
// full-width Latin letters of code page 932 (0x8281-0x829A are a-z of 0x8260-0x8279).
inline unsigned FoldChar(std::string_view s, size_t i, size_t length) {
  if (length == 1) return static_cast<uint8_t>(FoldAscii(s[i]));
  unsigned lead = static_cast<uint8_t>(s[i]), trail = static_cast<uint8_t>(s[i + 1]);
  if (lead == 0x82 && trail >= 0x60 && trail <= 0x79) trail += 0x21;
  return lead << 8 | trail;
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Wildcard match of one name, '*' any run and '?' one character, letters
// compared without regard to case. A trailing ".*" also matches a name
// without an extension, as the Windows file search does.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      WildcardMatch(pattern.substr(0, pattern.size() - 2), name))
    return true;
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    size_t nLen = CharLength(name, n);
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
      continue;
    }
    if (p < pattern.size()) {
      size_t pLen = CharLength(pattern, p);
      if (pattern[p] == '?' || (pLen == nLen && FoldChar(pattern, p, pLen) == FoldChar(name, n, nLen))) {
        p += pLen;
        n += nLen;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    p = starP + 1;
    starN += CharLength(name, starN);
    n = starN;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The path of the first entry the file search finds for path, or nothing.
std::optional<std::string> FindFirst(FileSystem& fs, std::string_view path) {
  size_t start = LastComponentStart(path);
  std::string_view name = path.substr(start);
  if (!HasWildcard(name)) {
    if (!fs.Exists(path)) return std::nullopt;
    return std::string(path);
  }
  std::string_view dir = path.substr(0, start);
  std::string listDir = dir.empty() ? std::string(".") : std::string(dir);
  for (const std::string& entry : fs.List(listDir))
    if (WildcardMatch(name, entry)) return std::string(dir) + entry;
  return std::nullopt;
}

}  // namespace

bool FileExists(FileSystem& fs, std::string_view path) { return FindFirst(fs, path).has_value(); }

bool IsDirectory(FileSystem& fs, std::string_view path) {
  auto found = FindFirst(fs, path);
  return found && fs.IsDirectory(*found);
}

SplitPathResult SplitPath(std::string_view path) {
  size_t sep = FindLastChar(path, '/');
  if (sep == std::string_view::npos) sep = FindLastChar(path, '\\');
  if (sep == std::string_view::npos) return {};
  return {std::string(path.substr(0, sep)), std::string(path.substr(sep + 1))};
}

std::string_view PathExtension(std::string_view path) {
  size_t start = LastComponentStart(path);
  std::string_view name = path.substr(start);
  size_t dot = FindLastChar(name, '.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool HasExtension(std::string_view path, std::string_view pattern) {
  return PathExtension(path).find(pattern) != std::string_view::npos;
}

bool ReplaceExtension(std::string_view source, std::string_view extension, std::string& destination) {
  size_t dot = source.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  destination.assign(source.substr(0, dot));
  destination.append(extension);
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t la = CharLength(a, i), lb = CharLength(b, j);
    if (la != lb || FoldChar(a, i, la) != FoldChar(b, j, lb)) return false;
    i += la;
    j += lb;
  }
  return i == a.size() && j == b.size();
}

}  // namespace sce
