#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool StatPath(const std::string& p, struct stat& st) { return !p.empty() && ::stat(p.c_str(), &st) == 0; }

std::vector<std::string> SplitComponents(const std::string& normalized) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= normalized.size()) {
    size_t end = normalized.find('/', start);
    if (end == std::string::npos) end = normalized.size();
    if (end > start) parts.push_back(normalized.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::string FileSystem::Normalize(std::string_view path) {
  // '\' is a separator only where it is a character of its own: as the second
  // byte of a double-byte character (as in 0x95 0x5C) it is part of the name.
  std::string p(path);
  for (size_t i = 0; i < p.size(); i += CharLength(p, i))
    if (p[i] == '\\') p[i] = '/';
  bool absolute = !p.empty() && p[0] == '/';
  std::string out;
  if (absolute) out.push_back('/');
  for (const std::string& part : SplitComponents(p)) {
    if (part == ".") continue;
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
  }
  if (out.empty()) out = ".";
  return out;
}

const std::vector<std::string>& FileSystem::Listing(const std::string& hostDir) {
  auto it = listings_.find(hostDir);
  if (it != listings_.end()) return it->second;
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(hostDir.empty() ? "." : hostDir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return listings_.emplace(hostDir, std::move(names)).first->second;
}

void FileSystem::Forget(const std::string& hostPath) {
  std::string dir = fs::path(hostPath).parent_path().string();
  listings_.erase(dir);
  listings_.erase(dir.empty() ? "." : dir);
}

void FileSystem::Invalidate() {
  std::lock_guard lock(mutex_);
  listings_.clear();
}

std::optional<std::string> FileSystem::Resolve(std::string_view path) {
  std::string norm = Normalize(path);
  struct stat st;
  if (StatPath(norm, st)) return norm;
  std::lock_guard lock(mutex_);
  bool absolute = norm[0] == '/';
  std::string current = absolute ? "/" : "";
  auto join = [](const std::string& dir, const std::string& name) {
    return dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
  };
  for (const std::string& part : SplitComponents(norm)) {
    std::string candidate = join(current, part);
    if (!StatPath(candidate, st)) {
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
  if (current.empty() || !StatPath(current, st)) return std::nullopt;
  return current;
}

std::string FileSystem::ResolveForWrite(std::string_view path) {
  if (auto existing = Resolve(path)) return *existing;
  std::string norm = Normalize(path);
  size_t slash = norm.rfind('/');
  if (slash == std::string::npos) return norm;
  std::string dir = slash == 0 ? "/" : norm.substr(0, slash);
  auto hostDir = Resolve(dir);
  return (hostDir ? *hostDir : dir) + (slash == 0 && hostDir == "/" ? "" : "/") + norm.substr(slash + 1);
}

bool FileSystem::ChangeDirectory(const std::string& dir) {
  if (::chdir(dir.c_str()) != 0) return false;
  std::lock_guard lock(mutex_);
  listings_.clear();  // relative listings now name other directories
  return true;
}

bool FileSystem::Exists(std::string_view path) { return Resolve(path).has_value(); }

bool FileSystem::IsFile(std::string_view path) {
  auto p = Resolve(path);
  struct stat st;
  return p && StatPath(*p, st) && S_ISREG(st.st_mode);
}

bool FileSystem::IsDirectory(std::string_view path) {
  auto p = Resolve(path);
  struct stat st;
  return p && StatPath(*p, st) && S_ISDIR(st.st_mode);
}

std::optional<int64_t> FileSystem::FileSize(std::string_view path) {
  auto p = Resolve(path);
  struct stat st;
  if (!p || !StatPath(*p, st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

std::optional<std::vector<uint8_t>> FileSystem::ReadAll(std::string_view path) {
  FileReader r;
  if (!r.Open(*this, path)) return std::nullopt;
  std::vector<uint8_t> data(static_cast<size_t>(r.Size()));
  if (r.Read(data.data(), data.size()) != data.size()) return std::nullopt;
  return data;
}

bool FileSystem::WriteAll(std::string_view path, const void* data, size_t size) {
  std::string target = ResolveForWrite(path);
  // The engine writes its data files at every game's end; when nothing changed
  // the disk is left alone.
  struct stat st;
  if (StatPath(target, st) && S_ISREG(st.st_mode) && size_t(st.st_size) == size) {
    if (auto old = ReadAll(target); old && (size == 0 || std::memcmp(old->data(), data, size) == 0)) return true;
  }
  std::string temp = target + ".tmp" + std::to_string(::getpid());
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || fwrite(data, 1, size, f) == size;
  ok = fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  std::lock_guard lock(mutex_);
  Forget(target);
  return ok;
}

bool FileSystem::Remove(std::string_view path) {
  auto p = Resolve(path);
  if (!p) return false;
  bool ok = ::unlink(p->c_str()) == 0;
  std::lock_guard lock(mutex_);
  Forget(*p);
  return ok;
}

bool FileSystem::CreateDirectories(std::string_view path) {
  if (IsDirectory(path)) return true;
  std::string target = ResolveForWrite(path);
  std::error_code ec;
  fs::create_directories(target, ec);
  std::lock_guard lock(mutex_);
  listings_.clear();
  return !ec && fs::is_directory(target);
}

std::vector<std::string> FileSystem::List(std::string_view dir) {
  auto p = Resolve(dir);
  if (!p) return {};
  std::lock_guard lock(mutex_);
  return Listing(*p);
}

bool FileReader::Open(FileSystem& fs, std::string_view path) {
  Close();
  auto p = fs.Resolve(path);
  if (!p) return false;
  struct stat st;
  if (!StatPath(*p, st) || !S_ISREG(st.st_mode)) return false;
  f_ = fopen(p->c_str(), "rb");
  if (!f_) return false;
  size_ = static_cast<int64_t>(st.st_size);
  return true;
}

void FileReader::Close() {
  if (f_) fclose(f_);
  f_ = nullptr;
  size_ = 0;
}

size_t FileReader::Read(void* buffer, size_t n) { return f_ ? fread(buffer, 1, n, f_) : 0; }

bool FileReader::Seek(int64_t offset) { return f_ && offset >= 0 && fseeko(f_, offset, SEEK_SET) == 0; }

int64_t FileReader::Tell() const { return f_ ? static_cast<int64_t>(ftello(f_)) : -1; }

}  // namespace sce
