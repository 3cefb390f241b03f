#pragma once
// The save file as bytes: "THUMB   ", the picture's size N, the thumbnail as a
// complete 32-bit BMP file of N bytes, then the tagged variable blocks of the
// 64 script scopes and of the scene-start snapshot ("ARGL%02d" and two zero
// bytes before each non-empty list, scope 0 first in each half).
//
// Reading is bounded by the bytes present: a length or count that claims more
// than the file holds, a tag index above 63 or a truncated block stops the
// reading there, and nothing is allocated beyond the input's size.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/VarList.h"

namespace sce {

class CBmp;

constexpr int kSaveScopes = 64;
using ScopeArray = std::array<CVarList, kSaveScopes>;
constexpr char kThumbTag[] = "THUMB   ";
constexpr size_t kSaveTagSize = 8;
constexpr int kThumbWidth = 240, kThumbHeight = 180;
constexpr uint32_t kThumbBytes = kThumbWidth * 4 * kThumbHeight + 54;

// The whole file. Empty when the thumbnail has no pixels.
std::vector<uint8_t> BuildSaveFile(const CBmp& thumbnail, const ScopeArray& scopes, const ScopeArray& snapshot);
// The tagged blocks of one half.
void AppendTaggedBlocks(std::vector<uint8_t>& out, const ScopeArray& scopes);

struct SaveContents {
  ScopeArray scopes;
  ScopeArray snapshot;
  int badTags = 0;           // tags not beginning with "ARGL" (read on, as the game always did)
  bool snapshotCut = false;  // the snapshot half was damaged: only its blocks before the damage are kept
};

enum class SaveReadResult { Ok, NotASave, Damaged };

// Parses a save file. NotASave: too short or not tagged "THUMB   ". Damaged:
// the thumbnail's size or the script variables do not hold together (nothing
// of them is usable). A damaged snapshot half keeps the blocks before the damage.
SaveReadResult ParseSaveFile(std::span<const uint8_t> file, SaveContents& out);

// The texts the slot labels show, read from the first block only.
struct SaveInfo {
  std::string gametime, time, scene;
  int simapan = 0;
};
std::optional<SaveInfo> ParseSaveInfo(std::span<const uint8_t> file);
// The same from the bytes after the thumbnail (the first tag onwards).
std::optional<SaveInfo> ParseSaveInfoBlocks(std::span<const uint8_t> variables);
// The picture's size N from the first 12 bytes; nothing when they are not a save's.
std::optional<uint32_t> ThumbnailSize(std::span<const uint8_t> head);

// The thumbnail; null when the file is not a save or the picture's size does
// not match its header.
std::unique_ptr<CBmp> ParseThumbnail(std::span<const uint8_t> file);
// The same from the N bytes of the picture alone.
std::unique_ptr<CBmp> ParseThumbnailPicture(std::span<const uint8_t> picture);

// Offset of the first variable block's tag, or nothing when the header is not
// a save's or the thumbnail runs past the end.
std::optional<size_t> VariablesOffset(std::span<const uint8_t> file);

}  // namespace sce
