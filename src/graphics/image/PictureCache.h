#pragma once
// Decoded pictures kept for reuse. Menu pages load the same hundred pictures
// every time they open (and the save and load pages share most of theirs);
// decoding them again costs far more than copying the pixels. Each entry is
// tied to one version of its file: the host file the name resolved to (the
// pack, for a member), and that file's size,
// modification time and inode, checked with one stat on every load. A
// picture whose file changed is decoded again. (A file that appears later
// and would be found first for the same name, under another spelling, is
// not noticed until the cache is emptied.)
//
// The cache is small and can be emptied at any time: its pictures are only
// copies, every caller gets a surface of its own. Its pictures count in the
// picture memory like any surface (graphics/surface/SurfaceMemory.h); when
// less than twice its bound is left under the budget it lets everything go
// and stands aside.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/surface/Bmp.h"

namespace sce {

class Platform;

class CPictureCache {
 public:
  static constexpr size_t kDefaultBytes = size_t(24) << 20;
  explicit CPictureCache(size_t maxBytes = kDefaultBytes) : maxBytes_(maxBytes) {}

  // The picture at path as LoadImageFile(platform, path) gives it, decoded
  // only when this version of the file is not held. Null when it does not
  // load (nothing is kept then).
  std::unique_ptr<CBmp> Load(Platform& platform, std::string_view path);

  // Releases every picture held.
  void Clear();
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }
  size_t MaxBytes() const { return maxBytes_; }
  // Lowers or raises the bound; pictures beyond it are released at once.
  void SetMaxBytes(size_t maxBytes);
  // Decodes done, and loads served from a held picture (for tests).
  uint64_t Decodes() const { return decodes_; }
  uint64_t Hits() const { return hits_; }

 private:
  struct Entry {
    std::string name;  // as asked for
    std::string host;  // the file it was read from (the pack, for a member)
    int64_t size = 0, mtimeNs = 0;
    uint64_t inode = 0;
    std::unique_ptr<CBmp> picture;
  };
  void Trim();

  size_t maxBytes_;
  size_t bytes_ = 0;
  uint64_t decodes_ = 0, hits_ = 0;
  std::list<Entry> entries_;  // most recently used first
};

}  // namespace sce
