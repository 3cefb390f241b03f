#pragma once
// Small path helpers used throughout the runtime. Paths are Shift-JIS byte
// strings; every scanner keeps double-byte pairs together, so a trail byte
// 0x5C is never taken for a backslash.
#include <string>
#include <string_view>

namespace sce {

class FileSystem;

// True when at least one file or directory matches path. '*' and '?' in the
// last component are wildcards (matched without regard to letter case).
bool FileExists(FileSystem& fs, std::string_view path);
// True when the first entry found for path (in name order, for a wildcard) is a directory.
bool IsDirectory(FileSystem& fs, std::string_view path);

struct SplitPathResult {
  std::string directory;
  std::string file;
};
// Splits at the last '/', or, when there is none, at the last '\'. A path with
// neither gives an empty directory and an empty file part.
SplitPathResult SplitPath(std::string_view path);

// True when the extension of path (from the last '.' of the last component,
// dot included) contains pattern. Case-sensitive: ".OGG" does not contain "ogg".
bool HasExtension(std::string_view path, std::string_view pattern);
// The extension as above ("" when there is none).
std::string_view PathExtension(std::string_view path);

// When the last '.' of source stands past its first character, destination
// becomes source up to that dot plus extension and the result is true;
// otherwise destination is left as it was and the result is false.
bool ReplaceExtension(std::string_view source, std::string_view extension, std::string& destination);

// Equality of two Shift-JIS names without regard to the case of Latin letters
// (ASCII and full-width); other double-byte characters compare exactly.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace sce
