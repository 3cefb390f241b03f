/*
 * Turns variable scopes and a thumbnail into the bytes of a save and back. Writing puts a 12-byte
 * header before the picture, then appends the script scopes and the snapshot as two runs of tagged
 * blocks. Reading finds the first block through the picture's size field and walks both runs with
 * one shared position, the second starting where the first stopped. The slot label functions take
 * a shorter way and parse the first block or the picture alone.
 */
#include "save/SaveFormat.h"

#include <cstdio>
#include <cstring>

#include "graphics/surface/Bmp.h"

namespace sce {
namespace {

constexpr char kBlockTag[] = "ARGL";

// Little-endian. The caller must make sure that four bytes are there from pos. The casts before
// the shifts keep the top byte out of the sign bit of an int.
uint32_t ReadU32(std::span<const uint8_t> in, size_t pos) {
  return uint32_t(in[pos]) | uint32_t(in[pos + 1]) << 8 | uint32_t(in[pos + 2]) << 16 | uint32_t(in[pos + 3]) << 24;
}

// The decimal number after "ARGL", as the game reads it: leading digits up
// to the first other byte.
int TagIndex(const uint8_t* tag) {
  // "ARGL07" gives 7, and a tag without digits gives 0. At most four digits fit in the tag, so n
  // stays below 10000.
  int n = 0;
  for (size_t i = 4; i < kSaveTagSize && tag[i] >= '0' && tag[i] <= '9'; ++i) n = n * 10 + (tag[i] - '0');
  return n;
}

// Reads the blocks of one half from pos. stopAtZero: a tag of index 0 after a
// block ends the half (pos left at that tag). False when the data is damaged.
bool ReadHalf(std::span<const uint8_t> file, size_t& pos, ScopeArray& into, bool stopAtZero, int& badTags) {
  bool readAny = false;
  while (pos < file.size()) {
    // Ending exactly at a block's end is the normal finish; one to seven bytes left over cannot be
    // a tag and count as damage.
    if (file.size() - pos < kSaveTagSize) return false;
    const uint8_t* tag = file.data() + pos;
    if (std::memcmp(tag, kBlockTag, 4) != 0) ++badTags;
    int index = TagIndex(tag);
    // Scope 0 leads each half, so a second zero index means the snapshot begins. readAny lets the
    // first half's own "ARGL00" through.
    if (index == 0 && readAny && stopAtZero) return true;
    if (index >= kSaveScopes) return false;
    size_t blockPos = pos + kSaveTagSize;
    CVarList list;
    if (!list.Read(file, blockPos)) return false;
    // Stored only after the whole list was read, so a broken block leaves its scope untouched. A
    // repeated index replaces the earlier list.
    into[size_t(index)] = std::move(list);
    pos = blockPos;
    readAny = true;
  }
  return true;
}

// The picture is a 32-bit BMP whose size is the size field's.
bool PictureHeaderMatches(std::span<const uint8_t> picture) {
  // 54 bytes are the two BMP headers; this check also covers the fixed offsets read below.
  if (picture.size() < 54 || picture[0] != 'B' || picture[1] != 'M') return false;
  const int32_t width = int32_t(ReadU32(picture, 18)), height = int32_t(ReadU32(picture, 22));
  const uint32_t bits = picture[28] | uint32_t(picture[29]) << 8;
  // A 240 x 180 picture must have 240 * 4 * 180 + 54 = 172854 bytes. The product is 64-bit, so
  // huge dimensions cannot wrap round to a matching size.
  return bits == 32 && width > 0 && height > 0 && uint64_t(width) * 4 * uint64_t(height) + 54 == picture.size();
}

}  // namespace

void AppendTaggedBlocks(std::vector<uint8_t>& out, const ScopeArray& scopes) {
  for (int i = 0; i < kSaveScopes; ++i) {
    // Skipped scopes leave gaps in the numbering, which is why the reader places lists by tag
    // index and not by order.
    if (scopes[size_t(i)].Empty()) continue;
    char tag[kSaveTagSize + 1] = {};
    std::snprintf(tag, sizeof tag, "%s%02d", kBlockTag, i);
    out.insert(out.end(), tag, tag + kSaveTagSize);  // "ARGLnn" and two zero bytes
    scopes[size_t(i)].Write(out);
  }
}

std::vector<uint8_t> BuildSaveFile(const CBmp& thumbnail, const ScopeArray& scopes, const ScopeArray& snapshot) {
  std::vector<uint8_t> out;
  if (!thumbnail.Bits()) return out;
  out.reserve(12 + thumbnail.ByteSize() + 54 + 4096);
  out.insert(out.end(), kThumbTag, kThumbTag + kSaveTagSize);
  // Counts the BMP headers too, as readers find the first block at 12 + n. It is written low byte
  // first, the order ReadU32 expects.
  const uint32_t n = static_cast<uint32_t>(thumbnail.ByteSize() + 54);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  thumbnail.WriteBmp(out);
  AppendTaggedBlocks(out, scopes);
  AppendTaggedBlocks(out, snapshot);
  return out;
}

std::optional<uint32_t> ThumbnailSize(std::span<const uint8_t> head) {
  if (head.size() < kSaveTagSize + 4 || std::memcmp(head.data(), kThumbTag, kSaveTagSize) != 0) return std::nullopt;
  return ReadU32(head, kSaveTagSize);
}

std::optional<size_t> VariablesOffset(std::span<const uint8_t> file) {
  auto n = ThumbnailSize(file);
  if (!n) return std::nullopt;
  // Summed in 64 bits, so a size near the 32-bit limit fails the comparison instead of wrapping to
  // a small offset.
  const uint64_t end = kSaveTagSize + 4 + uint64_t(*n);
  if (end > file.size()) return std::nullopt;
  return static_cast<size_t>(end);
}

SaveReadResult ParseSaveFile(std::span<const uint8_t> file, SaveContents& out) {
  if (file.size() < kSaveTagSize || std::memcmp(file.data(), kThumbTag, kSaveTagSize) != 0)
    return SaveReadResult::NotASave;
  auto start = VariablesOffset(file);
  if (!start || !PictureHeaderMatches(file.subspan(kSaveTagSize + 4, *start - (kSaveTagSize + 4))))
    return SaveReadResult::Damaged;
  size_t pos = *start;
  // Lists absent from the file are not touched by ReadHalf, so a reused SaveContents would
  // otherwise keep old ones.
  for (auto& s : out.scopes) s.Clear();
  for (auto& s : out.snapshot) s.Clear();
  out.badTags = 0;
  out.snapshotCut = false;
  // Scope 0 must hold something, since the saved position is stored there. A file that ends after
  // this half is still Ok, with an empty snapshot.
  if (!ReadHalf(file, pos, out.scopes, true, out.badTags) || out.scopes[0].Empty()) return SaveReadResult::Damaged;
  // The blocks of the snapshot read before the damage are kept.
  if (!ReadHalf(file, pos, out.snapshot, false, out.badTags)) out.snapshotCut = true;
  return SaveReadResult::Ok;
}

std::optional<SaveInfo> ParseSaveInfo(std::span<const uint8_t> file) {
  auto start = VariablesOffset(file);
  if (!start) return std::nullopt;
  return ParseSaveInfoBlocks(file.subspan(*start));
}

std::optional<SaveInfo> ParseSaveInfoBlocks(std::span<const uint8_t> variables) {
  if (variables.size() < kSaveTagSize) return std::nullopt;
  // Steps over the first tag without looking at its text or index; the block behind it is taken as
  // scope 0.
  size_t pos = kSaveTagSize;
  CVarList first;
  if (!first.Read(variables, pos)) return std::nullopt;
  SaveInfo info;
  auto text = [&](const char* name) {
    // A variable that is not in the list becomes an empty text, so older or sparse saves still
    // give a label.
    const char* v = first.GetString(name);
    return std::string(v ? v : "");
  };
  info.gametime = text("$save_gametime");
  info.time = text("$save_time");
  info.scene = text("$save_scene");
  info.simapan = first.GetInt("$local_simapan");
  return info;
}

std::unique_ptr<CBmp> ParseThumbnail(std::span<const uint8_t> file) {
  auto end = VariablesOffset(file);
  if (!end) return nullptr;
  return ParseThumbnailPicture(file.subspan(kSaveTagSize + 4, *end - (kSaveTagSize + 4)));
}

std::unique_ptr<CBmp> ParseThumbnailPicture(std::span<const uint8_t> picture) {
  MemorySource source(picture.data(), picture.size());
  auto bmp = std::make_unique<CBmp>();
  // The size field must be the picture's own: width x 4 x height + 54.
  if (!bmp->Load(source) || bmp->ByteSize() + 54 != picture.size()) return nullptr;
  return bmp;
}

}  // namespace sce
