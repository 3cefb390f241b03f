#pragma once
// The sample game's files as they are built, before they are written: loose
// files by game path, and the directories that ship as GPK2 packs.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sce::demo {

using Bytes = std::vector<uint8_t>;

class GameOutput {
 public:
  // Game paths are relative ("gfb/bg/black.gfb"). A file whose directory is
  // declared a pack goes into that pack as a member.
  void DeclarePack(const std::string& dir) { packs_.insert(dir); }
  void Put(const std::string& path, Bytes data) { files_[path] = std::move(data); }
  void PutText(const std::string& path, const std::string& text) { Put(path, Bytes(text.begin(), text.end())); }
  // Takes over the files of another output (built on another thread).
  void Merge(GameOutput&& other) {
    for (auto& [path, data] : other.files_) files_[path] = std::move(data);
    packs_.insert(other.packs_.begin(), other.packs_.end());
  }

  // Writes everything under root. Files whose content is unchanged are left
  // alone. When any script changed, the saved program index, the initial
  // globals and the read tables are deleted too: the engine builds them from
  // the scripts only when they are missing. False (error set) on failure.
  bool Write(const std::string& root, const std::string& scriptFolder, std::string& error) const;

  const std::map<std::string, Bytes>& files() const { return files_; }

 private:
  std::map<std::string, Bytes> files_;
  std::set<std::string> packs_;
};

}  // namespace sce::demo
