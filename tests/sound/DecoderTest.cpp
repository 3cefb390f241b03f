/*
 * Builds small WAV and Ogg files in memory, writes them to a game folder and reads them back
 * through the two decoders. The WAV tests compare the bytes read with the PCM that went in, while
 * the Ogg tests check format, length and position, since lossy coding does not return the same
 * samples. Lengths and positions count frames, one sample for each channel, whereas Read counts
 * bytes. Damaged input may be refused or may end early, but reading it has to come to an end.
 */
#include <gtest/gtest.h>

#include "SoundFixtures.h"
#include "SoundTestPlatform.h"
#include "platform/FileSystem.h"
#include "sound/audlib2/OggFileReader.h"
#include "sound/audlib2/PlainWavFileReader.h"

namespace sce::test {
namespace {

using audlib2::COggFileReader;
using audlib2::CPlainWavFileReader;

// Gives values from -1.0 to 0.99 in steps of 0.01: frame 30 of channel 1 is (210 + 3) % 200 = 13,
// so -0.87. As 7 and 200 share no factor, a channel repeats only after 200 frames, and a read that
// starts at the wrong frame shows up in the comparison.
std::vector<uint8_t> Ramp(const WavLayout& s, uint32_t frames) {
  return Pcm(s, frames, [](uint32_t f, int c) { return ((f * 7 + c * 3) % 200) / 100.0 - 1.0; });
}

TEST(PlainWav, OpensByChunkScanOrFails) {
  struct Case {
    const char* name;
    WavLayout layout;
    bool opens;
  };
  WavLayout base;
  WavLayout fmt18 = base;
  // A format record of 18 bytes ends with a two-byte size for extra data, so the scan must step by
  // the declared size and not by a fixed 16.
  fmt18.fmtSize = 18;
  WavLayout list = base;
  list.listBeforeData = true;
  WavLayout adpcm = base;
  adpcm.formatTag = 2;
  WavLayout shortRiff = base;  // the data chunk starts beyond RIFF size + 8
  // Takes off the 400 bytes of samples, the 8 of the data chunk's header and 1 more. The RIFF then
  // ends one byte before that header, although the file still holds the whole chunk.
  shortRiff.riffSizeDelta = -int64_t(Ramp(base, 100).size()) - 8 - 1;
  WavLayout mono8 = base;
  mono8.channels = 1;
  mono8.bits = 8;
  mono8.rate = 22050;
  const Case cases[] = {
      {"plain", base, true},
      {"fmt 18", fmt18, true},
      {"LIST first", list, true},
      {"not PCM", adpcm, false},
      {"data past RIFF", shortRiff, false},
      {"8-bit mono", mono8, true},
  };
  GameDir dir;
  FileSystem fs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pcm = Ramp(c.layout, 100);
    dir.Write("a.wav", MakeWav(c.layout, pcm));
    CPlainWavFileReader wav(fs);
    ASSERT_EQ(wav.Open("a.wav"), c.opens);
    if (!c.opens) {
      EXPECT_FALSE(wav.IsOpen());
      continue;
    }
    EXPECT_EQ(wav.GetFormat().channels, c.layout.channels);
    EXPECT_EQ(wav.GetFormat().samplesPerSec, c.layout.rate);
    EXPECT_EQ(wav.GetLength(), 100u);
    // Ten bytes more than the data, so a decoder that ran past the end would return a larger n and
    // fail the comparison.
    std::vector<uint8_t> got(pcm.size() + 10);
    uint32_t n = 0;
    ASSERT_TRUE(wav.Read(got.data(), uint32_t(got.size()), &n));
    got.resize(n);
    EXPECT_EQ(got, pcm);
    EXPECT_TRUE(wav.IsEnd());
    EXPECT_FALSE(wav.Open("a.wav")) << "an open decoder refuses a second source";
  }
}

TEST(PlainWav, RejectsBadTagsAndTruncation) {
  GameDir dir;
  FileSystem fs;
  auto good = MakeWav(WavLayout{}, Ramp(WavLayout{}, 10));
  // An empty file, one that stops after its first tag, and three good copies that are each spoiled
  // in one place below. Offset 8 holds the WAVE tag and offset 12 the tag of the first chunk.
  std::vector<std::vector<uint8_t>> bad = {{}, {'R', 'I', 'F', 'F'}, good, good, good};
  std::memcpy(bad[2].data() + 8, "WAVX", 4);
  std::memcpy(bad[3].data() + 12, "fmt_", 4);
  bad[4].resize(30);  // inside the format record
  for (size_t i = 0; i < bad.size(); ++i) {
    dir.Write("b.wav", bad[i]);
    CPlainWavFileReader wav(fs);
    EXPECT_FALSE(wav.Open("b.wav")) << i;
  }
  CPlainWavFileReader missing(fs);
  EXPECT_FALSE(missing.Open("nothing.wav"));
}

TEST(PlainWav, LyingDataSizeReadsOnlyWhatIsThere) {
  GameDir dir;
  FileSystem fs;
  WavLayout s;
  // The header now claims about 2 GB more than the file holds. Length and reads must follow the
  // bytes present: 200 bytes at 4 per frame are 50 frames, even with room for 1000 bytes in the
  // buffer.
  s.dataSizeDelta = 0x7FFF0000;
  auto pcm = Ramp(s, 50);
  dir.Write("lie.wav", MakeWav(s, pcm));
  CPlainWavFileReader wav(fs);
  ASSERT_TRUE(wav.Open("lie.wav"));
  EXPECT_EQ(wav.GetLength(), 50u);
  std::vector<uint8_t> got(1000);
  uint32_t n = 0;
  ASSERT_TRUE(wav.Read(got.data(), 1000, &n));
  EXPECT_EQ(n, pcm.size());
  EXPECT_TRUE(wav.IsEnd());
}

TEST(PlainWav, SeekAndTell) {
  GameDir dir;
  FileSystem fs;
  WavLayout s;
  auto pcm = Ramp(s, 100);
  dir.Write("a.wav", MakeWav(s, pcm));
  CPlainWavFileReader wav(fs);
  ASSERT_TRUE(wav.Open("a.wav"));
  ASSERT_TRUE(wav.Seek(40));
  EXPECT_EQ(wav.Tell(), 40u);
  uint8_t four[4];
  uint32_t n = 0;
  wav.Read(four, 4, &n);
  // Frame 40 starts at byte 160, as a frame is 4 bytes here. Reading those 4 bytes moves the
  // position by one frame, to 41.
  EXPECT_EQ(0, std::memcmp(four, pcm.data() + 160, 4));
  EXPECT_EQ(wav.Tell(), 41u);
  // The position just after the last frame is a valid target and counts as the end; one frame
  // further is refused.
  EXPECT_TRUE(wav.Seek(100));
  EXPECT_TRUE(wav.IsEnd());
  EXPECT_FALSE(wav.Seek(101));
  wav.Close();
  uint8_t b;
  EXPECT_FALSE(wav.Read(&b, 1, &n)) << "reading a closed decoder fails";
}

// Reads from the current position, so after a Seek it returns only the rest. The result of Read is
// ignored and n is set to 0 each time, so a failed read that leaves n alone also ends the loop.
// Each n must be even, because n bytes are copied into n / 2 samples.
std::vector<int16_t> DecodeAll(audlib2::CWaveReader& r) {
  std::vector<int16_t> out;
  std::vector<uint8_t> buf(4096);
  for (;;) {
    uint32_t n = 0;
    r.Read(buf.data(), uint32_t(buf.size()), &n);
    if (n == 0) break;
    size_t at = out.size();
    out.resize(at + n / 2);
    std::memcpy(out.data() + at, buf.data(), n);
  }
  return out;
}

TEST(OggReader, FormatAndLength) {
  struct Case {
    int channels;
    long rate;
    uint32_t frames;
    uint16_t align;
    uint32_t bytesPerSecond;
  };
  // The last two columns follow from 16-bit samples: stereo is 4 bytes a frame and 44100 * 4 =
  // 176400 a second, mono is 2 bytes and 48000 * 2 = 96000.
  const Case cases[] = {{2, 44100, 44100, 4, 176400}, {2, 22050, 22050, 4, 88200}, {1, 48000, 12000, 2, 96000}};
  GameDir dir;
  FileSystem fs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    dir.Write("s.ogg", MakeOgg(c.channels, c.rate, c.frames, [&](uint32_t f, int) { return Sine(f, 440, c.rate); }));
    COggFileReader ogg(fs);
    ASSERT_TRUE(ogg.Open("s.ogg"));
    auto fmt = ogg.GetFormat();
    EXPECT_EQ(fmt.formatTag, 1);
    EXPECT_EQ(fmt.bitsPerSample, 16);
    EXPECT_EQ(fmt.blockAlign, c.align);
    EXPECT_EQ(fmt.avgBytesPerSec, c.bytesPerSecond);
    EXPECT_EQ(ogg.GetLength(), c.frames);
    // Length in milliseconds: 12000 frames at 48000 give 250.
    EXPECT_EQ(ogg.GetLength() * 1000 / fmt.samplesPerSec, c.frames * 1000 / c.rate);
    auto pcm = DecodeAll(ogg);
    EXPECT_EQ(pcm.size(), size_t(c.frames) * c.channels);
    EXPECT_TRUE(ogg.IsEnd());
    // Seeking back from the end must also clear the end state, or a looped sound could not go on.
    ASSERT_TRUE(ogg.Seek(c.frames / 2));
    EXPECT_FALSE(ogg.IsEnd());
    EXPECT_EQ(ogg.Tell(), c.frames / 2);
  }
}

TEST(OggReader, WindowInsideALargerFileDecodesLikeTheLooseFile) {
  GameDir dir;
  FileSystem fs;
  // Each channel has its own pitch, so swapped channels would not go unnoticed.
  auto ogg = MakeOgg(2, 44100, 30000, [](uint32_t f, int c) { return Sine(f, c ? 330 : 550, 44100); });
  // Another Ogg stream right after the member: reading past the window would find it.
  auto next = MakeOgg(2, 44100, 80000, [](uint32_t f, int) { return Sine(f, 1000, 44100); });
  // The filler puts the member at offset 777, so a seek that forgot to add the base would land in
  // bytes that are not Ogg.
  std::vector<uint8_t> pack(777, 0xAB);
  size_t base = pack.size();
  pack.insert(pack.end(), ogg.begin(), ogg.end());
  pack.insert(pack.end(), next.begin(), next.end());
  dir.Write("loose.ogg", ogg);
  dir.Write("pack.bin", pack);

  COggFileReader loose(fs);
  ASSERT_TRUE(loose.Open("loose.ogg"));
  audlib2::FileWindowSource w;
  w.file = std::make_unique<FileReader>();
  ASSERT_TRUE(w.file->Open(fs, "pack.bin"));
  w.base = int64_t(base);
  w.size = int64_t(ogg.size());
  COggFileReader member(fs);
  // The window owns its file reader and is moved in, so w must not be used after this.
  ASSERT_TRUE(member.OpenWindow(std::move(w)));
  EXPECT_EQ(member.GetLength(), 30000u);
  EXPECT_EQ(DecodeAll(member), DecodeAll(loose));
  // Seeking uses offsets inside the stream, so it tests the window's base and size again, apart
  // from plain reading.
  ASSERT_TRUE(member.Seek(1000));
  ASSERT_TRUE(loose.Seek(1000));
  EXPECT_EQ(member.Tell(), 1000u);
  EXPECT_EQ(DecodeAll(member), DecodeAll(loose));
}

TEST(OggReader, DamagedStreamsFailOrEndWithoutCrashing) {
  GameDir dir;
  FileSystem fs;
  auto ogg = MakeOgg(2, 44100, 44100, [](uint32_t f, int) { return Sine(f, 440, 44100); });
  auto headersOnly = std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200);
  auto cut = std::vector<uint8_t>(ogg.begin(), ogg.begin() + long(ogg.size() / 2));
  auto garbage = RandomBytes(5000, 7);
  auto wavBytes = MakeWav(WavLayout{}, Ramp(WavLayout{}, 100));
  std::vector<uint8_t> flipped = ogg;
  // The first 4000 bytes stay whole, and after them every 97th byte changes. Ogg pages carry a
  // checksum, so a page hit this way no longer matches its own.
  for (size_t i = 4000; i < flipped.size(); i += 97) flipped[i] ^= 0x5A;
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
  };
  const Case cases[] = {{"headers only", &headersOnly},
                        {"cut in half", &cut},
                        {"random", &garbage},
                        {"a WAV", &wavBytes},
                        {"corrupted pages", &flipped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("d.ogg", *c.bytes);
    COggFileReader r(fs);
    // Either outcome is accepted, but a refused file must not leave the reader open.
    if (!r.Open("d.ogg")) {
      EXPECT_FALSE(r.IsOpen());
      continue;
    }
    auto pcm = DecodeAll(r);
    // Allows 4096 stereo frames beyond the stated length: for a length of 22050 that is 26146 * 2
    // = 52292 samples.
    EXPECT_LE(pcm.size(), size_t(r.GetLength() + 4096) * 2);
    EXPECT_TRUE(r.IsEnd());
  }
}

}  // namespace
}  // namespace sce::test
