#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "resource/Lzss.h"

namespace sce {
namespace {

using Bytes = std::vector<uint8_t>;

// The decoder written straight from the stream description: one byte at a
// time through the 4096-byte ring. Decodes until size bytes or the stream ends.
Bytes RingDecode(const Bytes& in, size_t size) {
  uint8_t ring[4096] = {};
  unsigned r = 4078, flags = 0;
  size_t i = 0;
  Bytes out;
  while (out.size() < size) {
    flags >>= 1;
    if (!(flags & 0x100)) {
      if (i >= in.size()) break;
      flags = in[i++] | 0xFF00;
    }
    if (flags & 1) {
      if (i >= in.size()) break;
      out.push_back(ring[r] = in[i++]);
      r = (r + 1) & 0xFFF;
    } else {
      if (i + 2 > in.size()) break;
      unsigned pos = in[i] | ((in[i + 1] & 0xF0) << 4), len = (in[i + 1] & 0x0F) + 3;
      i += 2;
      for (unsigned k = 0; k < len && out.size() < size; ++k) {
        out.push_back(ring[r] = ring[(pos + k) & 0xFFF]);
        r = (r + 1) & 0xFFF;
      }
    }
  }
  return out;
}

// A random stream whose references favour short distances (overlapping
// copies), long ones, and positions before the start of the output.
Bytes RandomStream(size_t items, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes s;
  size_t produced = 0, flagAt = 0;
  for (size_t n = 0; n < items; ++n) {
    if (n % 8 == 0) {
      flagAt = s.size();
      s.push_back(0);
    }
    unsigned kind = rng() % 4;
    if (kind == 0) {
      s[flagAt] |= 1 << (n % 8);
      s.push_back(static_cast<uint8_t>(rng()));
      ++produced;
      continue;
    }
    unsigned len = 3 + rng() % 16;
    unsigned r = (4078 + produced) & 0xFFF;
    unsigned distance = kind == 1 ? 1 + rng() % 20 : kind == 2 ? 1 + rng() % 4096 : rng() % 4096;
    unsigned pos = kind == 3 ? distance : (r - distance) & 0xFFF;
    s.push_back(static_cast<uint8_t>(pos));
    s.push_back(static_cast<uint8_t>(((pos >> 4) & 0xF0) | (len - 3)));
    produced += len;
  }
  return s;
}

TEST(LzssDecode, HandMadeStreams) {
  struct Case {
    const char* what;
    Bytes stream;
    size_t size;
    Bytes expected;
  };
  const Case cases[] = {
      {"reference into the zero fill", {0x00, 0x00, 0x0F}, 18, Bytes(18, 0)},
      {"literal then overlapping reference", {0x01, 'A', 0xEE, 0xFF}, 19, Bytes(19, 'A')},
      {"stops inside a reference", {0x01, 'A', 0xEE, 0xFF, 0x12, 0x34}, 7, Bytes(7, 'A')},
      {"stops inside a group", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 3, {'a', 'b', 'c'}},
      {"reference across the end of the ring",
       {0xFF, 'a', 'b', 'c', 'd', 'e',  'f', 'g', 'h', 0xFF, 'i',  'j', 'k',
        'l',  'm', 'n', 'o', 'p', 0x0F, 'q', 'r', 's', 't',  0xFE, 0xF1},
       24,
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
        'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'q', 'r', 's', 't'}},
  };
  for (const Case& c : cases) {
    CLzss lzss;
    Bytes out;
    EXPECT_EQ(lzss.Decode(c.stream, out, c.size), CLzss::kOk) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(RingDecode(c.stream, c.size), c.expected) << c.what << " (reference decoder)";
  }
}

TEST(LzssDecode, SizeZeroAndTruncatedStreams) {
  CLzss lzss;
  Bytes out{1, 2, 3};
  EXPECT_EQ(lzss.Decode(Bytes{0xFF, 'a'}, out, 0), CLzss::kNothingToDo);
  EXPECT_TRUE(out.empty());

  const std::pair<Bytes, size_t> truncated[] = {
      {{}, 1},                           // no flag byte
      {{0x01}, 1},                       // flag without its literal
      {{0x00, 0x00}, 3},                 // half a reference
      {{0x01, 'A'}, 2},                  // ends after one byte of two
      {{0xFF, 1, 2, 3}, 9},              // group cut short
      {RandomStream(500, 7), 1u << 20},  // a long stream ending early (fast path first)
  };
  for (const auto& [stream, size] : truncated) {
    EXPECT_EQ(lzss.Decode(stream, out, size), CLzss::kTruncated) << stream.size() << " bytes, size " << size;
    EXPECT_TRUE(out.empty());
  }
  // The unallocating form never writes past size, even with the stream ending there.
  Bytes buffer(40, 0xEE);
  EXPECT_EQ(lzss.Decode(Bytes{0x01, 'A', 0xEE, 0xFF}, buffer.data(), 19), CLzss::kOk);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 19), Bytes(19, 'A'));
  EXPECT_EQ(Bytes(buffer.begin() + 19, buffer.end()), Bytes(21, 0xEE));
}

// The wide-copy decoder agrees with the byte-at-a-time ring on streams that
// exercise every distance class, at every output size near a group end.
TEST(LzssDecode, AgreesWithRingDecoder) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Bytes stream = RandomStream(seed * 97, seed);
    CLzss lzss;
    Bytes all;
    ASSERT_EQ(lzss.DecodeAll(stream, all), CLzss::kOk);
    Bytes expected = RingDecode(stream, SIZE_MAX);
    ASSERT_EQ(all, expected) << "seed " << seed;
    for (size_t size : {expected.size(), expected.size() / 2 + 1, size_t(1), size_t(200)}) {
      if (size > expected.size()) continue;
      Bytes out;
      ASSERT_EQ(lzss.Decode(stream, out, size), CLzss::kOk);
      ASSERT_EQ(out, Bytes(expected.begin(), expected.begin() + size)) << "seed " << seed << " size " << size;
    }
  }
}

TEST(LzssDecode, DecodeAllStopsCleanlyOrReportsHalfReference) {
  CLzss lzss;
  Bytes out;
  EXPECT_EQ(lzss.DecodeAll(Bytes{0x03, 'x', 'y'}, out), CLzss::kOk);  // unused bits 0, nothing follows
  EXPECT_EQ(out, (Bytes{'x', 'y'}));
  EXPECT_EQ(lzss.DecodeAll(Bytes{0x00, 0x00}, out), CLzss::kTruncated);
  EXPECT_EQ(lzss.DecodeAll(Bytes{}, out), CLzss::kOk);
  EXPECT_TRUE(out.empty());
}

Bytes Repeat(const std::string& s, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), s.begin(), s.end());
  return out;
}

Bytes Gradient(size_t n) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i / 4) % 251 + (i % 4) * 7);
  return out;
}

TEST(LzssEncode, HandDerivedStream) {
  // 18 zeros match the zero-filled window at 4060 (the first position found
  // on the path); the last two bytes go out as literals, since a match is
  // clamped to the two bytes left.
  CLzss lzss;
  Bytes out;
  uint32_t length = 0;
  ASSERT_EQ(lzss.Encode(Bytes(20, 0), &out, length), CLzss::kOk);
  EXPECT_EQ(out, (Bytes{0x06, 0xDC, 0xFF, 0x00, 0x00}));
  EXPECT_EQ(length, 5u);
}

TEST(LzssEncode, RoundTripsTable) {
  Bytes mixed = Gradient(300000);
  Bytes noise = test::RandomBytes(5000, 3);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  mixed.resize(mixed.size() + 70000, 0x80);
  const std::pair<const char*, Bytes> inputs[] = {
      {"eighteen bytes", Repeat("ab", 9)},
      {"nineteen bytes", Repeat("a", 19)},
      {"text", Repeat("The quick brown fox jumps over the lazy dog. ", 400)},
      {"window-sized zeros", Bytes(4096, 0)},
      {"zeros across many window turns", Bytes(100000, 0)},
      {"runs of two", Repeat("\x01\x01\x02\x02\x03", 3000)},
      {"gradient", Gradient(65536)},
      {"mixed", mixed},
  };
  for (const auto& [what, input] : inputs) {
    CLzss lzss;
    Bytes stream, measured;
    uint32_t length = 0, countedLength = 0;
    ASSERT_EQ(lzss.Encode(input, &stream, length), CLzss::kOk) << what;
    EXPECT_EQ(stream.size(), length) << what;
    EXPECT_LT(length, input.size() - 8) << what;
    // Counting only gives the same length.
    ASSERT_EQ(lzss.Encode(input, nullptr, countedLength), CLzss::kOk) << what;
    EXPECT_EQ(countedLength, length) << what;
    Bytes back;
    ASSERT_EQ(lzss.Decode(stream, back, input.size()), CLzss::kOk) << what;
    EXPECT_EQ(back, input) << what;
    EXPECT_EQ(RingDecode(stream, input.size()), input) << what;
    EXPECT_EQ(lzss.EncodeStream(input), stream) << what;
  }
}

TEST(LzssEncode, ShortInputsAreReadWhole) {
  // 18 bytes or fewer: everything is in the look-ahead; the unlimited stream decodes back.
  for (size_t n = 1; n <= 18; ++n) {
    Bytes input = test::RandomBytes(n, static_cast<uint32_t>(n));
    CLzss lzss;
    Bytes stream = lzss.EncodeStream(input), back;
    ASSERT_EQ(lzss.Decode(stream, back, n), CLzss::kOk);
    EXPECT_EQ(back, input) << n;
    if (n <= 8) {
      uint32_t length = 0;
      Bytes out{1};
      EXPECT_EQ(lzss.Encode(input, &out, length), CLzss::kGaveUp) << n;
      EXPECT_TRUE(out.empty());
    }
  }
}

TEST(LzssEncode, GivesUp) {
  struct Case {
    const char* what;
    Bytes input;
  };
  const Case cases[] = {
      {"random", test::RandomBytes(50000, 11)},
      {"eight zero bytes", Bytes(8, 0)},
      {"one byte", {7}},
  };
  for (const Case& c : cases) {
    CLzss lzss;
    auto out = std::make_unique<Bytes>(Bytes{1, 2, 3});
    uint32_t length = 0;
    EXPECT_EQ(lzss.Encode(c.input, out.get(), length), CLzss::kGaveUp) << c.what;
    EXPECT_TRUE(out->empty()) << c.what;
    EXPECT_GE(length, c.input.size() > 8 ? c.input.size() - 8 : 0) << c.what;
    // Without the limit the stream is longer but still decodes back.
    Bytes stream = lzss.EncodeStream(c.input), back;
    ASSERT_EQ(lzss.Decode(stream, back, c.input.size()), CLzss::kOk) << c.what;
    EXPECT_EQ(back, c.input) << c.what;
  }
  CLzss lzss;
  uint32_t untouched = 12345;
  Bytes out;
  EXPECT_EQ(lzss.Encode(Bytes{}, &out, untouched), CLzss::kGaveUp);
  EXPECT_EQ(untouched, 12345u);
  EXPECT_TRUE(lzss.EncodeStream(Bytes{}).empty());
}

TEST(LzssEncode, GiveUpCountsToTheGroupThatReachedTheLimit) {
  // 64 random bytes: eight literal groups of 9 bytes; the limit of 56 is
  // reached by the seventh group (63 >= 56).
  CLzss lzss;
  uint32_t length = 0;
  Bytes input = test::RandomBytes(64, 5);
  ASSERT_EQ(lzss.Encode(input, nullptr, length), CLzss::kGaveUp);
  EXPECT_EQ(length, 63u);
}

TEST(Lzss, InvertBytes) {
  Bytes data{0x00, 0xFF, 0x5A, 0x81};
  EXPECT_EQ(CLzss::InvertBytes(data.data(), data.size()), 4u);
  EXPECT_EQ(data, (Bytes{0xFF, 0x00, 0xA5, 0x7E}));
}

}  // namespace
}  // namespace sce
