#pragma once
// The files of the script folder: which of them are scripts, and the stamp
// (size and modification time of each) that tells whether they changed since
// the program index was built from them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sce {

class FileSystem;

// True when the extension of path's last component (from its last '.') contains pattern.
bool ExtensionContains(std::string_view path, std::string_view pattern);

// The scripts of the folder in listing order, each as "folder/name": every
// file but directories and read-flag files.
std::vector<std::string> ScriptFiles(FileSystem& fs, const std::string& folder);

// Size and modification time of a file, or false.
bool FileStamp(FileSystem& fs, const std::string& path, int64_t& size, int64_t& modified);

// One line "size<TAB>modified<TAB>path" per script, sorted by path, so that
// two stamps of the same scripts are the same text.
std::string ScriptsStamp(FileSystem& fs, const std::string& folder);

}  // namespace sce
