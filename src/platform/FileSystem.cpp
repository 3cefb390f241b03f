/*
 * Turns game paths written in Windows style into host paths, and reads, replaces, lists and
 * removes the files behind them. A path is normalized, looked for under the write overlay if one
 * is set, then tried as spelled, and only then matched component by component against directory
 * listings. Those listings are cached in listings_ under mutex_, so operations here that add or
 * remove entries drop the affected ones afterwards. Listing and Forget expect the caller to hold
 * the mutex, while Resolve takes it itself and must be called without it. FileReader opens files
 * through the same resolution.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/ShiftJis.h"
#include "platform/TextCodec.h"

namespace sce {
namespace fs = std::filesystem;

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Windows compares names without regard to the case of ASCII letters, and
// never folds the second byte of a double-byte character.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    // Stepping by whole characters keeps a trail byte from being folded: 0x83 0x61 and 0x83 0x41
    // are different characters although 0x61 and 0x41 are 'a' and 'A'.
    size_t n = CharLength(a, i);
    if (n == 2) {
      if (a[i] != b[i] || i + 1 >= b.size() || a[i + 1] != b[i + 1]) return false;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
    i += n;
  }
  return true;
}

bool HasHighByte(std::string_view s) {
  // The cast matters where char is signed: 0x95 would otherwise compare as -107 and never reach
  // 0x80.
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::vector<std::string> SplitComponents(const std::string& normalized) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty pieces are skipped, so "a//b" gives "a" and "b". With no separator left, end becomes the
  // size and start the size plus one, which ends the loop. A plain byte search is enough because
  // 0x2F is never the second byte of a Shift-JIS character.
  while (start <= normalized.size()) {
    size_t end = normalized.find('/', start);
    if (end == std::string::npos) end = normalized.size();
    if (end > start) parts.push_back(normalized.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

FileSystem::FileSystem() : host_(std::make_unique<HostFiles>()) {}
// A null host is replaced by the default one, here and in SetHost, so the rest of the class uses
// host_ unchecked.
FileSystem::FileSystem(std::unique_ptr<HostFiles> host)
    : host_(host ? std::move(host) : std::make_unique<HostFiles>()) {}
FileSystem::~FileSystem() = default;

// The former host is destroyed here, so a reference obtained earlier from Host() is no longer
// valid.
void FileSystem::SetHost(std::unique_ptr<HostFiles> host) {
  std::lock_guard lock(mutex_);
  host_ = host ? std::move(host) : std::make_unique<HostFiles>();
  listings_.clear();
}

std::string FileSystem::Normalize(std::string_view path) {
  // '\' is a separator only where it is a character of its own: as the second
  // byte of a double-byte character (as in 0x95 0x5C) it is part of the name.
  std::string p(path);
  for (size_t i = 0; i < p.size(); i += CharLength(p, i))
    if (p[i] == '\\') p[i] = '/';
  bool absolute = !p.empty() && p[0] == '/';
  std::string out;
  if (absolute) out.push_back('/');
  // ".\bg\\a.png" becomes "bg/a.png". A ".." component is kept as it stands.
  for (const std::string& part : SplitComponents(p)) {
    if (part == ".") continue;
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
  }
  // The result is never empty, which lets ResolveHere look at its first character unchecked.
  if (out.empty()) out = ".";
  return out;
}

// The reference points into listings_ and lasts until that entry is erased, so use or copy it
// before releasing mutex_.
const std::vector<std::string>& FileSystem::Listing(const std::string& hostDir) {
  auto it = listings_.find(hostDir);
  if (it != listings_.end()) return it->second;
  std::vector<std::string> names = host_->ListDirectory(hostDir.empty() ? "." : hostDir);
  // Sorting also settles which name wins when several differ only in case: of "BG" and "bg", "BG"
  // comes first and is the one matched.
  std::sort(names.begin(), names.end());
  return listings_.emplace(hostDir, std::move(names)).first->second;
}

void FileSystem::Forget(const std::string& hostPath) {
  std::string dir = fs::path(hostPath).parent_path().string();
  listings_.erase(dir);
  // The current directory may be cached under "." as well as under the empty string, so both keys
  // go.
  listings_.erase(dir.empty() ? "." : dir);
}

void FileSystem::Invalidate() {
  std::lock_guard lock(mutex_);
  listings_.clear();
}

// An empty hostDir turns the overlay off, since Overlaid then returns nothing.
void FileSystem::SetWriteOverlay(const std::string& hostDir) {
  std::lock_guard lock(mutex_);
  overlay_ = hostDir;
  listings_.clear();
}

std::string FileSystem::CurrentDirectoryName() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  // The root directory has no last component, so it gives an empty string just as a failure does.
  return ec ? std::string() : cwd.filename().string();
}

std::string FileSystem::UserDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are passed over here and for HOME; they would change meaning with the current
  // directory.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return {};
}

// The overlay's counterpart of a relative path; empty when there is none.
std::string FileSystem::Overlaid(const std::string& normalized) const {
  // Absolute paths bypass the overlay for reading and writing alike.
  if (overlay_.empty() || normalized.empty() || normalized[0] == '/') return {};
  return overlay_ + "/" + normalized;
}

std::optional<std::string> FileSystem::Resolve(std::string_view path) {
  std::string over = Overlaid(Normalize(path));
  if (!over.empty()) {
    if (auto found = ResolveHere(over)) return found;
  }
  return ResolveHere(path);
}

std::optional<std::string> FileSystem::ResolveHere(std::string_view path) {
  std::string norm = Normalize(path);
  HostStat st;
  // An exact spelling is answered without the lock or a listing.
  if (HostStatOf(norm, st)) return norm;
  std::lock_guard lock(mutex_);
  bool absolute = norm[0] == '/';
  std::string current = absolute ? "/" : "";
  auto join = [](const std::string& dir, const std::string& name) {
    return dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
  };
  // With "bg/title.png" on disk, "BG/Title.PNG" fails the exact test; "BG" is then found as "bg"
  // in the listing of ".", and "Title.PNG" as "title.png" in that of "bg". A component that exists
  // as spelled is taken without a listing.
  for (const std::string& part : SplitComponents(norm)) {
    std::string candidate = join(current, part);
    if (!HostStatOf(candidate, st)) {
      const auto& names = Listing(current.empty() ? "." : current);
      auto find = [&](const std::string& wanted) {
        return std::find_if(names.begin(), names.end(), [&](const std::string& n) { return EqualNoCase(n, wanted); });
      };
      auto match = find(part);
      // Names unpacked on this system are often UTF-8 while scripts name them in Shift-JIS.
      if (match == names.end() && HasHighByte(part)) match = find(SjisToUtf8(part));
      if (match == names.end()) return std::nullopt;
      candidate = join(current, *match);
    }
    current = candidate;
  }
  // A cached listing may still name an entry that has since gone from the disk, so the result is
  // checked once more.
  if (current.empty() || !HostStatOf(current, st)) return std::nullopt;
  return current;
}

std::string FileSystem::ResolveForWrite(std::string_view path) {
  // With an overlay every relative write lands in it, even when the game
  // directory holds a file of that name.
  std::string over = Overlaid(Normalize(path));
  return ResolveForWriteHere(over.empty() ? path : std::string_view(over));
}

// For a new file only the directory is matched: "SAVE/New.dat" becomes "save/New.dat" when "save"
// exists. A directory that does not resolve keeps the spelling given.
std::string FileSystem::ResolveForWriteHere(std::string_view path) {
  if (auto existing = ResolveHere(path)) return *existing;
  std::string norm = Normalize(path);
  size_t slash = norm.rfind('/');
  if (slash == std::string::npos) return norm;
  std::string dir = slash == 0 ? "/" : norm.substr(0, slash);
  auto hostDir = ResolveHere(dir);
  return (hostDir ? *hostDir : dir) + (slash == 0 && hostDir == "/" ? "" : "/") + norm.substr(slash + 1);
}

bool FileSystem::ChangeDirectory(const std::string& dir) {
  if (!host_->ChangeDirectory(dir)) return false;
  std::lock_guard lock(mutex_);
  listings_.clear();  // relative listings now name other directories
  return true;
}

bool FileSystem::Exists(std::string_view path) { return Resolve(path).has_value(); }

bool FileSystem::IsFile(std::string_view path) {
  auto p = Resolve(path);
  HostStat st;
  return p && HostStatOf(*p, st) && st.isFile;
}

bool FileSystem::IsDirectory(std::string_view path) {
  auto p = Resolve(path);
  HostStat st;
  return p && HostStatOf(*p, st) && st.isDirectory;
}

std::optional<int64_t> FileSystem::FileSize(std::string_view path) {
  auto p = Resolve(path);
  HostStat st;
  if (!p || !HostStatOf(*p, st) || !st.isFile) return std::nullopt;
  return st.size;
}

std::optional<std::vector<uint8_t>> FileSystem::ReadAll(std::string_view path, size_t maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  FileReader r;
  if (!r.Open(*this, path)) return std::nullopt;
  // The size was taken when the file was opened, so an oversized file is refused before the buffer
  // exists.
  if (r.Size() < 0 || uint64_t(r.Size()) > maxBytes) {
    if (tooLarge) *tooLarge = true;
    return std::nullopt;
  }
  // Within the bound memory may still run short; that is a failed read, not the end of the process.
  std::vector<uint8_t> data;
  try {
    data.resize(static_cast<size_t>(r.Size()));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // A file that yields fewer bytes than its recorded size counts as failed, so callers never get a
  // partial buffer.
  if (r.Read(data.data(), data.size()) != data.size()) return std::nullopt;
  return data;
}

bool FileSystem::WriteAll(std::string_view path, const void* data, size_t size) {
  std::string target = ResolveForWrite(path);
  // The engine writes its data files at every game's end; when nothing changed
  // the disk is left alone.
  HostStat st;
  if (HostStatOf(target, st) && st.isFile && size_t(st.size) == size) {
    // Testing size first keeps memcmp away from the possibly null pointers of empty data.
    if (auto old = ReadAll(target); old && (size == 0 || std::memcmp(old->data(), data, size) == 0)) return true;
  }
  // Being in the target's own directory keeps the rename within one file system; the process id is
  // what RemoveLeftoverTemporaries later reads back.
  std::string temp = target + ".tmp" + std::to_string(host_->ProcessId());
  bool ok = host_->WriteDurable(temp, data, size) && host_->Rename(temp, target);
  if (!ok) host_->Unlink(temp);
  std::lock_guard lock(mutex_);
  Forget(target);
  return ok;
}

int FileSystem::RemoveLeftoverTemporaries(std::string_view dir) {
  auto hostDir = Resolve(dir);
  if (!hostDir) return 0;
  int removed = 0;
  for (const std::string& name : host_->ListDirectory(*hostDir)) {
    size_t at = name.rfind(".tmp");
    // "save.dat.tmp1234" has ".tmp" at 8 and four characters after it, giving process 1234. A name
    // needs something before ".tmp" and one to nine characters after it; nine digits reach at most
    // 999999999, which std::stoi can hold in an int.
    if (at == std::string::npos || at == 0 || at + 4 >= name.size() || name.size() - (at + 4) > 9) continue;
    if (!std::all_of(name.begin() + long(at) + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    int pid = std::stoi(name.substr(at + 4));
    // A live process may still be writing it.
    if (pid <= 0 || pid == host_->ProcessId() || host_->ProcessMayExist(pid)) continue;
    std::string path = *hostDir + "/" + name;
    HostStat st;
    if (host_->Stat(path, st) && st.isFile && host_->Unlink(path)) ++removed;
  }
  if (removed > 0) {
    std::lock_guard lock(mutex_);
    listings_.erase(*hostDir);
  }
  return removed;
}

bool FileSystem::Remove(std::string_view path) {
  auto p = Resolve(path);
  if (!p) return false;
  bool ok = host_->Unlink(*p);
  std::lock_guard lock(mutex_);
  Forget(*p);
  return ok;
}

bool FileSystem::CreateDirectories(std::string_view path) {
  std::string target = ResolveForWrite(path);
  HostStat st;
  if (HostStatOf(target, st) && st.isDirectory) return true;
  bool ok = host_->MakeDirectories(target);
  std::lock_guard lock(mutex_);
  // Several levels may have been created at once, so the whole cache goes rather than one parent's
  // listing.
  listings_.clear();
  return ok;
}

std::vector<std::string> FileSystem::List(std::string_view dir) {
  auto p = Resolve(dir);
  if (!p) return {};
  std::lock_guard lock(mutex_);
  // The return value is a copy made under the lock, so later cache changes don't affect it.
  return Listing(*p);
}

bool FileSystem::CanWriteIn(std::string_view dir) {
  auto p = Resolve(dir);
  return p && host_->CanWriteIn(*p);
}

bool FileReader::Open(FileSystem& fs, std::string_view path) {
  // Closing first means a failed Open leaves the reader closed with size 0, not still on the
  // previous file.
  Close();
  auto p = fs.Resolve(path);
  if (!p) return false;
  HostStat st;
  // Directories are turned away here because fopen for reading can succeed on one.
  if (!fs.Host().Stat(*p, st) || !st.isFile) return false;
  f_ = fs.Host().OpenRead(*p);
  if (!f_) return false;
  size_ = st.size;
  return true;
}

void FileReader::Close() {
  if (f_) fclose(f_);
  f_ = nullptr;
  size_ = 0;
}

size_t FileReader::Read(void* buffer, size_t n) { return f_ ? fread(buffer, 1, n, f_) : 0; }

// Seeking past the end succeeds, as fseeko allows it; the next Read then returns 0.
bool FileReader::Seek(int64_t offset) { return f_ && offset >= 0 && fseeko(f_, offset, SEEK_SET) == 0; }

int64_t FileReader::Tell() const { return f_ ? static_cast<int64_t>(ftello(f_)) : -1; }

}  // namespace sce
