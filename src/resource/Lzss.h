#pragma once
// The LZSS codec of the game's data files and the "GLPK" container of
// compiled scripts.
//
// Stream: groups of one flag byte (bit 0 first; 1 = literal byte, 0 = a
// two-byte reference B0 B1 to ring position B0 | (B1 & 0xF0) << 4 with length
// (B1 & 0x0F) + 3) over a 4096-byte ring that starts zero-filled, with the
// first output byte at ring position 4078. The stream has no length or end
// marker; the reader is told how many bytes to produce.
//
// GLPK file: "GLPK", u32 decompressed size, u32 inversion flag (non-zero: every
// payload byte is stored bitwise inverted), then the stream up to end of file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sce {

class FileSystem;

class CLzss {
 public:
  static constexpr int kWindowSize = 4096;                        // N
  static constexpr int kMaxMatch = 18;                            // F
  static constexpr int kThreshold = 2;                            // matches this short are sent as literals
  static constexpr int kNil = kWindowSize;                        // a missing tree node
  static constexpr int kStartPosition = kWindowSize - kMaxMatch;  // 4078

  // Results of Decode / DecodeAll.
  static constexpr int kOk = 0;
  static constexpr int kNothingToDo = 1;  // size 0: nothing written or allocated
  static constexpr int kTruncated = -1;   // the stream ended before size bytes were produced
  // Results of Encode.
  static constexpr int kGaveUp = 1;  // no saving of more than 8 bytes: store the data as it is

  struct GlpkHeader {
    uint32_t magic = 0;
    uint32_t decompressedSize = 0;
    uint32_t inverted = 0;
  };
  static constexpr size_t kGlpkHeaderSize = 12;

  // The most bytes a stream of streamBytes can decode to: a group of 17
  // stream bytes (a flag byte and eight references) yields at most 144.
  static constexpr uint64_t MaxDecodedSize(size_t streamBytes) { return (uint64_t(streamBytes) / 17 + 1) * 144; }

  CLzss() = default;
  // The codec is large (about 80 KB of trees, tables and window); make one per job.
  CLzss(const CLzss&) = delete;
  CLzss& operator=(const CLzss&) = delete;

  // Produces exactly `size` bytes into output (at least `size` bytes long),
  // reading no byte of source beyond its end. kOk, kNothingToDo or kTruncated;
  // on kTruncated the bytes produced so far are in output; the rest of it may
  // have been written too (wide copies run ahead), never past size.
  int Decode(std::span<const uint8_t> source, uint8_t* output, size_t size);
  // The allocating form: output becomes exactly `size` bytes (empty on failure).
  int Decode(std::span<const uint8_t> source, std::vector<uint8_t>& output, size_t size);
  // Decodes until the stream runs out (for raw streams whose length is not
  // known): stops cleanly at a flag byte or reference that has no bytes left.
  // kOk, or kTruncated when a reference is cut in half.
  int DecodeAll(std::span<const uint8_t> source, std::vector<uint8_t>& output);

  // Compresses source. With output non-null the stream is written there;
  // with null it is only measured. Returns kOk when the stream is shorter
  // than source.size() - 8 (its length in outputSize); otherwise kGaveUp with
  // output emptied and outputSize the length reached when giving up (not a
  // stream length). An empty input gives kGaveUp and leaves outputSize as is.
  int Encode(std::span<const uint8_t> source, std::vector<uint8_t>* output, uint32_t& outputSize);
  // The same stream without the give-up rule, for containers that must hold
  // a stream whatever its length (GLPK). Empty input gives an empty stream.
  std::vector<uint8_t> EncodeStream(std::span<const uint8_t> source);

  // The GLPK container (Glpk.cpp).
  // Reads a GLPK file into output (its decompressed content). 0 on success,
  // -1 on every failure: unreadable file, short file, wrong magic, a size of
  // 0, a stream that ends too early. glpkHeader() holds the header read.
  // A file larger than maxBytes is not read (tooLarge set).
  int LoadGlpkFile(FileSystem& fs, std::string_view path, std::vector<uint8_t>& output,
                   size_t maxBytes = size_t(1) << 30, bool* tooLarge = nullptr);
  // The same over a file already in memory.
  int ReadGlpk(std::span<const uint8_t> file, std::vector<uint8_t>& output);
  // A complete GLPK file holding content; the payload is stored inverted when
  // invert is set. Empty content cannot be stored (a size of 0 is unreadable).
  bool BuildGlpk(std::span<const uint8_t> content, bool invert, std::vector<uint8_t>& file);

  const GlpkHeader& glpkHeader() const { return glpkHeader_; }

  // Replaces every byte by its bitwise NOT; returns length.
  static size_t InvertBytes(uint8_t* buffer, size_t length);

 private:
  int EncodeImpl(const uint8_t* source, size_t inputSize, std::vector<uint8_t>* output, uint32_t& outputSize,
                 uint64_t limit);
  void InitTree();
  void InsertNode(int r, bool wantMatch);
  bool InsertNear(int r, int g, bool wantMatch, int budget);
  void ReplaceNode(int p, int r);
  void Link(int below, int r, int above);
  void Follow(int n, int length);
  void DeleteNode(int p);

  // Ring of the last 4096 bytes plus a mirror of positions 0-16, so an 18-byte
  // comparison starting anywhere never wraps.
  uint8_t window_[kWindowSize + kMaxMatch - 1] = {};
  int16_t parent_[kWindowSize + 1] = {};
  int16_t left_[kWindowSize + 1] = {};
  // 4097 + b is the root of the tree of strings starting with byte b.
  int16_t right_[kWindowSize + 257] = {};
  // The newest position inserted with each hash of a whole 18-byte string.
  int16_t fullMatch_[1 << 13] = {};
  // The last position inserted in each tree.
  int16_t lastInserted_[256] = {};
  // Each tree's nodes threaded in sorted order (kNil at both ends; entry
  // kNil itself takes the writes of the ends).
  int16_t next_[kWindowSize + 1] = {};
  int16_t previous_[kWindowSize + 1] = {};
  // How long the walks from the root of each tree have lately been.
  int32_t walkLength_[256] = {};
  // A node near the next key in sorted order, and how many bytes they share.
  int16_t follow_ = 0;
  int32_t followLength_ = 0;
  int32_t matchPosition_ = 0;
  int32_t matchLength_ = 0;
  GlpkHeader glpkHeader_;
};

}  // namespace sce
