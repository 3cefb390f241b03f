#include "graphics/image/PictureCache.h"

#include "graphics/image/ImageFile.h"
#include "graphics/surface/SurfaceMemory.h"
#include "platform/Platform.h"
#include "resource/ResourceFile.h"

namespace sce {

std::unique_ptr<CBmp> CPictureCache::Load(Platform& platform, std::string_view path) {
  if (ImageFormatOf(path) == ImageFormat::None) return nullptr;
  // The picture budget comes first: near it the cache gives its memory back
  // and pictures are decoded as without it (and refused as without it).
  const size_t held = SurfaceMemory::InUse(), budget = SurfaceMemory::Budget();
  if (held > budget || budget - held < 2 * maxBytes_) Clear();
  if (maxBytes_ == 0 || held > budget || budget - held < 2 * maxBytes_) return LoadImageFile(platform, path);
  FileSystem& fs = platform.Files();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->name != path) continue;
    HostStat st;
    if (fs.Host().Stat(it->host, st) && st.isFile && st.size == it->size && st.mtimeNs == it->mtimeNs &&
        st.inode == it->inode) {
      entries_.splice(entries_.begin(), entries_, it);
      ++hits_;
      return it->picture->Clone();
    }
    // Changed or gone: looked up and decoded afresh below.
    bytes_ -= it->picture->ByteSize();
    entries_.erase(it);
    break;
  }
  // Where the bytes lie, before decoding, so that the version kept is the
  // one read. A missing file or member was told of by the lookup already.
  std::optional<ResourceLocation> where = LocateResource(fs, path, &platform);
  if (!where) return nullptr;
  std::optional<std::string> host = fs.Resolve(where->file);
  HostStat st;
  const bool known = host && fs.Host().Stat(*host, st) && st.isFile;
  std::unique_ptr<CBmp> picture = LoadImageFile(platform, path);
  ++decodes_;
  if (!picture || !known) return picture;
  const size_t size = picture->ByteSize();
  // One picture may take a quarter of the bound at most, so that a large
  // one does not push out everything else.
  if (size > maxBytes_ / 4) return picture;
  std::unique_ptr<CBmp> copy = picture->Clone();
  if (!copy) return picture;
  entries_.push_front(Entry{std::string(path), *host, st.size, st.mtimeNs, st.inode, std::move(picture)});
  bytes_ += size;
  Trim();
  return copy;
}
void CPictureCache::Trim() {
  while (bytes_ > maxBytes_ && !entries_.empty()) {
    bytes_ -= entries_.back().picture->ByteSize();
    entries_.pop_back();
  }
}

void CPictureCache::Clear() {
  entries_.clear();
  bytes_ = 0;
}

void CPictureCache::SetMaxBytes(size_t maxBytes) {
  maxBytes_ = maxBytes;
  Trim();
}

}  // namespace sce
