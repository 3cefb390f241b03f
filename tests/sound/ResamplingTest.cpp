// The mixer's band-limited rate conversion: no audible images of high tones,
// exact timing through loop seams, ring wraps and seeks, and repeatable output.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "SoundFixtures.h"
#include "SoundTestPlatform.h"
#include "sound/audlib2/PlainWavFileReader.h"
#include "sound/audlib2/StaticSoundBuffer.h"
#include "sound/audlib2/StreamSoundBuffer.h"

namespace sce::test {
namespace {

using namespace audlib2;

struct Rig {
  explicit Rig(int rate, Resampling resampling = Resampling::kBandLimited) : out(rate) {
    out.SetCapture(true);
    EXPECT_TRUE(device.Create(&out, resampling));
  }
  void AdvanceMs(uint32_t ms) {
    nowMs += ms;
    out.AdvanceTo(nowMs);
  }
  size_t Frame(uint32_t ms) const { return size_t(ms) * size_t(out.SampleRate()) / 1000; }
  HeadlessAudio out;
  CDirectSound device;
  uint64_t nowMs = 0;
};

// Level of hz in the left channel of frames [from, from + n), Hann-windowed.
double Level(const std::vector<int16_t>& stereo, size_t from, size_t n, double hz, int rate) {
  std::complex<double> acc = 0;
  for (size_t i = 0; i < n; ++i) {
    double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n - 1));
    acc += double(stereo[2 * (from + i)]) * w * std::polar(1.0, -2.0 * M_PI * hz * double(i) / rate);
  }
  return std::abs(acc);
}

std::shared_ptr<CWaveReader> OpenTone(FileSystem& fs, GameDir& dir, uint32_t rate, uint32_t frames, double hz,
                                      uint16_t channels = 1) {
  WavLayout layout;
  layout.rate = rate;
  layout.channels = channels;
  std::string name = "tone" + std::to_string(rate) + "_" + std::to_string(int(hz)) + ".wav";
  dir.Write(name, MakeWav(layout, Pcm(layout, frames, [&](uint32_t f, int) { return Sine(f, hz, rate); })));
  auto wav = std::make_shared<CPlainWavFileReader>(fs);
  EXPECT_TRUE(wav->Open(name));
  return wav;
}

// The strongest image of a tone f sampled at rate r lies at r - f; the band-limited
// filter keeps it 60 dB below the tone, where linear interpolation leaves it audible.
TEST(Resampling, ImagesOfHighTonesStayBelowMinusSixtyDecibels) {
  struct Case {
    uint32_t sourceRate;
    int deviceRate;
    double hz;
  };
  const Case cases[] = {{22050, 44100, 5000}, {22050, 44100, 9000}, {22050, 48000, 9000}, {11025, 44100, 4000},
                        {8000, 48000, 3000},  {32000, 44100, 12000}, {44100, 48000, 18000}};
  GameDir dir;
  FileSystem fs;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.hz)) + " Hz at " + std::to_string(c.sourceRate) + " on " +
                 std::to_string(c.deviceRate));
    auto imageDb = [&](Resampling resampling) {
      Rig rig(c.deviceRate, resampling);
      CStaticSoundBuffer b;
      EXPECT_TRUE(b.Create(rig.device, OpenTone(fs, dir, c.sourceRate, c.sourceRate, c.hz)));
      EXPECT_TRUE(b.Play(false));
      rig.AdvanceMs(1000);
      const auto& pcm = rig.out.Captured();
      const size_t from = rig.Frame(200), n = 16384;
      double tone = Level(pcm, from, n, c.hz, c.deviceRate);
      double image = Level(pcm, from, n, c.sourceRate - c.hz, c.deviceRate);
      EXPECT_GT(tone, 0.2 * 32767 * n / 4) << "the tone is there at its level";
      return 20.0 * std::log10(image / tone);
    };
    EXPECT_LT(imageDb(Resampling::kBandLimited), -60.0);
    EXPECT_GT(imageDb(Resampling::kLinear), -40.0) << "the measure sees linear interpolation's image";
  }
}

// A tone with whole periods in the sound, looped: the output is one continuous
// sine at the device rate, through the static buffer's loop seams and through
// the streamed buffer's ring wraps and decoder rewinds alike.
TEST(Resampling, LoopsStaySeamlessAndInTime) {
  const uint32_t rate = 22050, frames = 4410;  // 0.2 s, 210 periods of 1050 Hz
  const double hz = 1050;
  const int device = 48000;
  GameDir dir;
  FileSystem fs;
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "stream" : "static");
    Rig rig(device);
    std::unique_ptr<CSoundBuffer> b;
    if (streamed) {
      auto s = std::make_unique<CStreamSoundBuffer>();
      ASSERT_TRUE(s->Create(rig.device, OpenTone(fs, dir, rate, frames, hz, 2)));
      b = std::move(s);
    } else {
      auto s = std::make_unique<CStaticSoundBuffer>();
      ASSERT_TRUE(s->Create(rig.device, OpenTone(fs, dir, rate, frames, hz, 2)));
      b = std::move(s);
    }
    ASSERT_TRUE(b->Play(true));
    for (int k = 0; k < 40; ++k) rig.AdvanceMs(100);  // past the 3 s ring more than once
    const auto& pcm = rig.out.Captured();
    int worst = 0;
    size_t worstAt = 0;
    for (size_t f = rig.Frame(20); f < rig.Frame(3990); ++f)
      for (int ch = 0; ch < 2; ++ch) {
        int want = int(std::lround(32767.0 * 0.5 * std::sin(2.0 * M_PI * hz * double(f) / device)));
        int err = std::abs(pcm[2 * f + size_t(ch)] - want);
        if (err > worst) worst = err, worstAt = f;
      }
    EXPECT_LE(worst, 16) << "at frame " << worstAt << ": 60 dB below the tone";
  }
}

// After a seek while playing, the sound goes on from the new place at once.
TEST(Resampling, ASeekWhilePlayingContinuesFromTheNewPlace) {
  const uint32_t rate = 22050;
  const double hz = 700;
  const int device = 44100;
  Rig rig(device);
  WaveFormat format;
  format.formatTag = kWaveFormatPcm;
  format.channels = 1;
  format.samplesPerSec = rate;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.avgBytesPerSec = rate * 2;
  auto b = rig.device.GetDevice()->CreateBuffer(format, rate * 2);
  ASSERT_TRUE(b);
  void* p;
  uint32_t n;
  ASSERT_TRUE(b->Lock(0, b->Bytes(), &p, &n, nullptr, nullptr));
  auto* s = static_cast<int16_t*>(p);
  for (uint32_t f = 0; f < rate; ++f) s[f] = int16_t(std::lround(16383.0 * std::sin(2.0 * M_PI * hz * f / rate)));
  ASSERT_TRUE(b->Unlock());
  ASSERT_TRUE(b->Play(false));
  rig.AdvanceMs(300);
  const uint32_t target = 15000;
  ASSERT_TRUE(b->SetCurrentPosition(target * 2));
  rig.AdvanceMs(200);
  const auto& pcm = rig.out.Captured();
  const size_t seekFrame = rig.Frame(300);
  int worst = 0;
  // The filter needs a few milliseconds to rise from silence after the restart.
  for (size_t f = seekFrame + rig.Frame(5); f < rig.Frame(480); ++f) {
    double at = target + double(f - seekFrame) * rate / device;
    int want = int(std::lround(16383.0 * std::sin(2.0 * M_PI * hz * at / rate)));
    worst = std::max(worst, std::abs(pcm[2 * f] - want));
  }
  EXPECT_LE(worst, 16);
}

// The same sounds give the same bytes: the headless output is repeatable.
TEST(Resampling, OutputIsRepeatable) {
  GameDir dir;
  FileSystem fs;
  auto run = [&] {
    Rig rig(48000);
    CStaticSoundBuffer a;
    CStreamSoundBuffer b;
    EXPECT_TRUE(a.Create(rig.device, OpenTone(fs, dir, 22050, 9000, 3000, 2)));
    EXPECT_TRUE(b.Create(rig.device, OpenTone(fs, dir, 11025, 30000, 400)));
    EXPECT_TRUE(a.Play(true));
    EXPECT_TRUE(b.Play(false));
    EXPECT_TRUE(b.SetFrequency(15000));
    for (int k = 0; k < 15; ++k) rig.AdvanceMs(100);
    a.SetVolume(4000);
    rig.AdvanceMs(500);
    return rig.out.Captured();
  };
  auto first = run();
  auto second = run();
  ASSERT_GT(Peak(first, 0, first.size() / 2), 10000);
  EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace sce::test
