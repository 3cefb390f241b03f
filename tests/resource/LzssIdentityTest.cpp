// The encoder's streams, results and counters are part of the file formats:
// the tuned encoder must give exactly what the frozen reference gives, in all
// three forms (writing with the give-up rule, measuring only, whole stream).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../bench/resource/LzssSamples.h"
#include "ReferenceEncoder.h"
#include "resource/Lzss.h"

namespace sce {
namespace {

using Bytes = std::vector<uint8_t>;

// Returns the reference's result, so a table can check that it reached both.
int ExpectSameAsReference(const Bytes& data, const std::string& what) {
  SCOPED_TRACE(what + ", " + std::to_string(data.size()) + " bytes");
  auto lzss = std::make_unique<CLzss>();

  reference::EncodeResult want = reference::Encode(data, true, true);
  Bytes out{1, 2, 3};
  uint32_t length = 12345;
  EXPECT_EQ(lzss->Encode(data, &out, length), want.result);
  EXPECT_EQ(length, want.outputSize);
  EXPECT_EQ(out, want.stream);

  reference::EncodeResult measured = reference::Encode(data, false, true);
  length = 12345;
  EXPECT_EQ(lzss->Encode(data, nullptr, length), measured.result);
  EXPECT_EQ(length, measured.outputSize);

  reference::EncodeResult whole = reference::Encode(data, true, false);
  EXPECT_EQ(lzss->EncodeStream(data), whole.stream);
  return want.result;
}

Bytes RandomBytes(size_t n, uint32_t seed, unsigned alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = uint8_t(rng() % alphabet);
  return b;
}

// Words from a small vocabulary, like script text: many short matches.
Bytes TextLike(size_t n, uint32_t seed) {
  static const char* words[] = {
      "\x82\xa0\x82\xe8", "\x8d\xa1\x93\xfa", "Print(\"", "\")\n", " ", "the ", "\x81\x42", "voice", "\x82\xa9"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) s += words[rng() % 9];
  s.resize(n);
  return Bytes(s.begin(), s.end());
}

// Pixels (4 bytes) whose second channel steps every `step` pixels: sorted
// runs that make the trees into long chains.
Bytes Gradient(size_t width, size_t rows, int step) {
  Bytes b;
  for (size_t y = 0; y < rows; ++y)
    for (size_t x = 0; x < width; ++x) {
      b.push_back(uint8_t(200 + y / 5));
      b.push_back(uint8_t(x / step));
      b.push_back(uint8_t(60 + y / 4));
      b.push_back(255);
    }
  return b;
}

Bytes Periodic(size_t n, size_t period, uint32_t seed) {
  Bytes unit = RandomBytes(period, seed);
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = unit[i % period];
  return b;
}

TEST(LzssIdentity, SmallInputsOfEverySize) {
  for (size_t n = 0; n <= 40; ++n) {
    ExpectSameAsReference(RandomBytes(n, uint32_t(n)), "random");
    ExpectSameAsReference(RandomBytes(n, uint32_t(n), 3), "three symbols");
    ExpectSameAsReference(Bytes(n, 0), "zeros");
    ExpectSameAsReference(Bytes(n, 0x41), "flat");
    ExpectSameAsReference(TextLike(n, uint32_t(n)), "text");
  }
}

// Around the sizes where a group closes, and where the stream length crosses
// the give-up limit: a random head (costly) then a flat tail (cheap) of every
// length in a range, so the counter ends just below, at and above the limit.
TEST(LzssIdentity, GroupBoundariesAndTheLimit) {
  for (size_t n : {126u, 127u, 128u, 129u, 143u, 144u, 145u, 151u, 152u, 153u, 4095u, 4096u, 4097u, 4113u}) {
    ExpectSameAsReference(RandomBytes(n, 7), "random");
    ExpectSameAsReference(RandomBytes(n, 8, 4), "four symbols");
  }
  for (size_t head : {40u, 300u, 2000u}) {
    Bytes data = RandomBytes(head, uint32_t(head));
    bool kept = false, gaveUp = false;
    for (size_t tail = 0; tail < head / 4 + 80; ++tail) {
      Bytes d = data;
      d.insert(d.end(), tail, 0x55);
      int result =
          ExpectSameAsReference(d, "random head " + std::to_string(head) + ", flat tail " + std::to_string(tail));
      (result == CLzss::kOk ? kept : gaveUp) = true;
    }
    EXPECT_TRUE(kept && gaveUp) << "the tails must take the stream across the limit";
  }
}

TEST(LzssIdentity, PeriodicDataOfEverySmallPeriod) {
  for (size_t period = 1; period <= 40; ++period) ExpectSameAsReference(Periodic(9000, period, 100 + period), "period");
  for (size_t period : {64u, 255u, 4078u, 4095u, 4096u, 4097u})
    ExpectSameAsReference(Periodic(20000, period, 3), "period");
}

TEST(LzssIdentity, StructuredData) {
  for (int step : {1, 2, 8, 64}) ExpectSameAsReference(Gradient(800, 12, step), "gradient");
  ExpectSameAsReference(Gradient(1024, 8, 8), "gradient, row of a window's size");
  ExpectSameAsReference(TextLike(50000, 1), "text");
  ExpectSameAsReference(RandomBytes(50000, 2, 16), "sixteen symbols");
  ExpectSameAsReference(RandomBytes(30000, 4), "random");
  // Changes of character in the middle: compressible then random, and back.
  Bytes mixed = Gradient(800, 4, 8);
  Bytes noise = RandomBytes(20000, 5);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  ExpectSameAsReference(mixed, "gradient then random");
  Bytes mixed2 = RandomBytes(20000, 6);
  Bytes text = TextLike(30000, 7);
  mixed2.insert(mixed2.end(), text.begin(), text.end());
  ExpectSameAsReference(mixed2, "random then text");
  // A good start that the rest undoes: the encoder must still give up, at
  // the same count.
  Bytes start = TextLike(40000, 8);
  Bytes rest = RandomBytes(400000, 9);
  start.insert(start.end(), rest.begin(), rest.end());
  EXPECT_EQ(ExpectSameAsReference(start, "text then much random"), CLzss::kGaveUp);
}

TEST(LzssIdentity, BenchmarkInputs) {
  ExpectSameAsReference(lzss_samples::Picture(), "picture");
  ExpectSameAsReference(lzss_samples::ScriptText(), "script text");
  ExpectSameAsReference(lzss_samples::Random(), "random");
}

}  // namespace
}  // namespace sce
