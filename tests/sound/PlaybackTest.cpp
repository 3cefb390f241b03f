// The playback library over the software mixer: volume scale, buffer sizing,
// streaming with its padding and end, looping, resampling, and the workers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "SoundFixtures.h"
#include "SoundTestPlatform.h"
#include "platform/Diagnostics.h"
#include "sound/audlib2/PlainWavFileReader.h"
#include "sound/audlib2/StaticSoundBuffer.h"
#include "sound/audlib2/StreamSoundBuffer.h"

namespace sce::test {
namespace {

using namespace audlib2;

// A device on an in-memory output at rate, advanced by hand.
struct Rig {
  explicit Rig(int rate = 44100, Diagnostics* diag = nullptr) : out(rate), device(diag) {
    out.SetCapture(true);
    EXPECT_TRUE(device.Create(&out));
  }
  void AdvanceMs(uint32_t ms) {
    nowMs += ms;
    out.AdvanceTo(nowMs);
  }
  const std::vector<int16_t>& Pcm() const { return out.Captured(); }
  size_t Frame(uint32_t ms) const { return size_t(ms) * size_t(out.SampleRate()) / 1000; }
  HeadlessAudio out;
  CDirectSound device;
  uint64_t nowMs = 0;
};

std::shared_ptr<CWaveReader> OpenWav(FileSystem& fs, GameDir& dir, const std::string& name, const WavLayout& layout,
                                     uint32_t frames, const std::function<double(uint32_t, int)>& sample) {
  dir.Write(name, MakeWav(layout, Pcm(layout, frames, sample)));
  auto wav = std::make_shared<CPlainWavFileReader>(fs);
  EXPECT_TRUE(wav->Open(name));
  return wav;
}

// Zero crossings of the left channel per second over [fromMs, toMs).
double CrossingsPerSecond(const std::vector<int16_t>& pcm, int rate, uint32_t fromMs, uint32_t toMs) {
  size_t a = size_t(fromMs) * rate / 1000, b = size_t(toMs) * rate / 1000;
  int n = 0;
  for (size_t f = a + 1; f < b; ++f) n += (pcm[2 * (f - 1)] < 0) != (pcm[2 * f] < 0);
  return n * 1000.0 / (toMs - fromMs);
}

TEST(Volume, LinearToHundredthsOfADecibelAndBack) {
  struct Case {
    int32_t linear, db, back;
  };
  const Case cases[] = {{0, -10000, 0},      {10000, 0, 10000}, {5000, -602, 5000},
                        {2500, -1204, 2500}, {100, -4000, 100}, {7500, -249, 7507}};
  GameDir dir;
  FileSystem fs;
  Rig rig;
  CStaticSoundBuffer buffer;
  ASSERT_TRUE(buffer.Create(rig.device, OpenWav(fs, dir, "v.wav", WavLayout{}, 100, [](uint32_t, int) { return 0.1; })));
  for (const Case& c : cases) {
    EXPECT_EQ(LinearToHundredthsDb(c.linear), c.db) << c.linear;
    EXPECT_EQ(HundredthsDbToLinear(c.db), c.back) << c.db;
    ASSERT_TRUE(buffer.SetVolume(c.linear));
    int32_t v = -1;
    ASSERT_TRUE(buffer.GetVolume(&v));
    EXPECT_EQ(v, c.back) << c.linear;
  }
}

TEST(StreamBuffer, SegmentsAreThreeSixteenthsOfASecondInWholeFrames) {
  struct Case {
    uint32_t rate;
    uint16_t channels, bits;
    uint32_t segment;
  };
  const Case cases[] = {{44100, 2, 16, 33076}, {22050, 1, 8, 4134}, {48000, 2, 16, 36000}, {11025, 2, 8, 4134}};
  GameDir dir;
  FileSystem fs;
  Rig rig;
  for (const Case& c : cases) {
    WavLayout layout;
    layout.rate = c.rate;
    layout.channels = c.channels;
    layout.bits = c.bits;
    CStreamSoundBuffer b;
    ASSERT_TRUE(b.Create(rig.device, OpenWav(fs, dir, "s.wav", layout, 1000, [](uint32_t, int) { return 0.0; })));
    EXPECT_EQ(b.SegmentBytes(), c.segment) << c.rate;
    EXPECT_EQ(b.BufferBytes(), 16 * c.segment);
  }
}

TEST(StreamBuffer, AStreamEndingInASegmentIsPaddedWithSilenceAndStopsAfterIt) {
  // 8-bit mono at 22050 Hz: silence is 0x80, so padding with zero bytes would sound as full negative level.
  WavLayout layout;
  layout.rate = 22050;
  layout.channels = 1;
  layout.bits = 8;
  GameDir dir;
  FileSystem fs;
  Rig rig;
  CStreamSoundBuffer b;
  // Half a second of a 500 Hz tone: 2.67 segments, so the third is padded.
  ASSERT_TRUE(b.Create(
      rig.device, OpenWav(fs, dir, "t.wav", layout, 11025, [](uint32_t f, int) { return Sine(f, 500, 22050, 0.5); })));
  ASSERT_TRUE(b.Play(false));
  EXPECT_FALSE(b.IsLooping());
  rig.AdvanceMs(490);
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_GT(Peak(rig.Pcm(), rig.Frame(400), rig.Frame(490)), 15000);
  rig.AdvanceMs(60);  // 550 ms: inside the padded part of the third segment
  EXPECT_TRUE(b.IsPlaying());
  rig.AdvanceMs(50);  // 600 ms: the third segment ended at 562.5 ms
  EXPECT_FALSE(b.IsPlaying());
  rig.AdvanceMs(400);
  EXPECT_LE(Peak(rig.Pcm(), rig.Frame(502), rig.Frame(1000)), 1) << "silence after the end";
}

TEST(StreamBuffer, LoopingStreamKeepsPlayingAcrossItsEnd) {
  GameDir dir;
  FileSystem fs;
  Rig rig;
  CStreamSoundBuffer b;
  // 0.4 s: shorter than the buffer, so every refill wraps the source.
  ASSERT_TRUE(b.Create(rig.device, OpenWav(fs, dir, "l.wav", WavLayout{}, 17640,
                                           [](uint32_t f, int) { return Sine(f, 441, 44100, 0.5); })));
  ASSERT_TRUE(b.Play(true));
  EXPECT_TRUE(b.IsLooping());
  rig.AdvanceMs(7000);
  EXPECT_TRUE(b.IsPlaying());
  // 441 Hz over a 0.4 s source is a whole number of periods: the loop is seamless.
  EXPECT_NEAR(CrossingsPerSecond(rig.Pcm(), 44100, 100, 6900), 882, 3);
  EXPECT_GT(Peak(rig.Pcm(), rig.Frame(6500), rig.Frame(6900)), 15000);
  EXPECT_TRUE(b.Stop());
  EXPECT_FALSE(b.IsPlaying());
}

TEST(Mixer, ResamplesEveryBufferToTheDeviceRate) {
  struct Case {
    uint32_t sourceRate;
    int deviceRate;
    uint32_t frequency;  // 0: the source's own
    double crossings;
  };
  // A 1000 Hz tone crosses zero 2000 times a second at the right pitch.
  const Case cases[] = {{22050, 48000, 0, 2000},
                        {44100, 48000, 0, 2000},
                        {48000, 44100, 0, 2000},
                        {22050, 48000, 44100, 4000},
                        {22050, 44100, 11025, 1000}};
  GameDir dir;
  FileSystem fs;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sourceRate) + " on " + std::to_string(c.deviceRate));
    Rig rig(c.deviceRate);
    WavLayout layout;
    layout.rate = c.sourceRate;
    layout.channels = 1;
    CStaticSoundBuffer b;
    ASSERT_TRUE(b.Create(rig.device, OpenWav(fs, dir, "p.wav", layout, c.sourceRate * 2,
                                             [&](uint32_t f, int) { return Sine(f, 1000, c.sourceRate, 0.5); })));
    if (c.frequency) ASSERT_TRUE(b.SetFrequency(c.frequency));
    uint32_t hz = 0;
    ASSERT_TRUE(b.GetFrequency(&hz));
    EXPECT_EQ(hz, c.frequency ? c.frequency : c.sourceRate);
    ASSERT_TRUE(b.Play(false));
    rig.AdvanceMs(1000);
    EXPECT_NEAR(CrossingsPerSecond(rig.Pcm(), c.deviceRate, 100, 900), c.crossings, 4);
    EXPECT_NEAR(Peak(rig.Pcm(), rig.Frame(100), rig.Frame(900)), 0.5 * 32767, 400) << "level kept";
  }
}

TEST(StaticBuffer, PlaysOnceOrLoopsAndStops) {
  GameDir dir;
  FileSystem fs;
  Rig rig;
  auto tone = [](uint32_t f, int) { return Sine(f, 441, 44100, 0.5); };
  CStaticSoundBuffer once, looped;
  ASSERT_TRUE(once.Create(rig.device, OpenWav(fs, dir, "a.wav", WavLayout{}, 4410, tone)));
  ASSERT_TRUE(looped.Create(rig.device, OpenWav(fs, dir, "b.wav", WavLayout{}, 4410, tone)));
  ASSERT_TRUE(once.Play(false));
  ASSERT_TRUE(looped.Play(true));
  EXPECT_FALSE(once.IsLooping());
  EXPECT_TRUE(looped.IsLooping());
  rig.AdvanceMs(300);
  EXPECT_FALSE(once.IsPlaying()) << "a 100 ms sound has ended";
  EXPECT_TRUE(looped.IsPlaying());
  ASSERT_TRUE(looped.Stop());
  rig.AdvanceMs(100);
  EXPECT_EQ(Peak(rig.Pcm(), rig.Frame(310), rig.Frame(400)), 0);
}

TEST(Buffers, CreationFailsWithoutADevice) {
  GameDir dir;
  FileSystem fs;
  CDirectSound none;
  auto wav = OpenWav(fs, dir, "a.wav", WavLayout{}, 100, [](uint32_t, int) { return 0.0; });
  CStaticSoundBuffer s;
  CStreamSoundBuffer t;
  EXPECT_FALSE(s.Create(none, wav));
  EXPECT_FALSE(t.Create(none, wav));
  EXPECT_FALSE(s.Play(false));
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_FALSE(none.Create(nullptr));
}

// Counts the "Thread Created" traces in a log file.
int ThreadTraces(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.rfind("debug\tThread Created", 0) == 0;
  return n;
}

TEST(Workers, AreReusedOnceIdleAndAddedWhenAllAreBusy) {
  GameDir dir;
  FileSystem fs;
  Diagnostics diag;
  std::string log = (dir.path() / "log.txt").string();
  ASSERT_TRUE(diag.OpenLog(log));
  Rig rig(44100, &diag);
  auto open = [&] { return OpenWav(fs, dir, "w.wav", WavLayout{}, 44100, [](uint32_t, int) { return 0.1; }); };
  auto a = std::make_unique<CStreamSoundBuffer>();
  ASSERT_TRUE(a->Create(rig.device, open()));
  CStreamSoundBuffer b;
  ASSERT_TRUE(b.Create(rig.device, open()));
  EXPECT_EQ(a->WorkerIndex(), 0);
  EXPECT_EQ(b.WorkerIndex(), 1);
  a.reset();
  // The worker of the destroyed buffer becomes idle and serves the next buffer.
  auto& workers = rig.device.Workers().entries;
  for (int i = 0; i < 2000 && !workers[0]->IsIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  CStreamSoundBuffer c;
  ASSERT_TRUE(c.Create(rig.device, open()));
  EXPECT_EQ(c.WorkerIndex(), 0);
  EXPECT_EQ(workers.size(), 2u);
  diag.OpenLog(log + ".2");  // flushes the first log
  EXPECT_EQ(ThreadTraces(log), 2);
}

}  // namespace
}  // namespace sce::test
