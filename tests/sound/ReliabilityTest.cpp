// The playback library under a real-time sink: buffers destroyed while their
// workers refill, many sounds at once, and damaged files, with the sink
// rendering on its own thread as the SDL device does. Run under
// ThreadSanitizer and AddressSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "SoundFixtures.h"
#include "SoundTestPlatform.h"
#include "sound/DxSound.h"
#include "sound/audlib2/OggFileReader.h"
#include "sound/audlib2/PlainWavFileReader.h"
#include "sound/audlib2/StreamSoundBuffer.h"

namespace sce::test {
namespace {

using namespace audlib2;

// Renders as fast as it can on a thread of its own, so segments are played
// and refilled far faster than in real time.
class SpinningSink : public AudioSink {
 public:
  ~SpinningSink() override { Stop(); }
  int SampleRate() const override { return 48000; }
  bool Start(AudioSource* source) override {
    Stop();
    running_ = true;
    thread_ = std::thread([this, source] {
      std::vector<int16_t> block(2 * 256);
      while (running_) source->RenderAudio(block.data(), 256);
    });
    return true;
  }
  void Stop() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
};

std::vector<uint8_t> ShortWav() {
  WavLayout s;
  return MakeWav(s, Pcm(s, 8000, [](uint32_t f, int) { return Sine(f, 300, 44100, 0.3); }));
}

TEST(Reliability, StreamBuffersDestroyedWhileTheirWorkersRefill) {
  GameDir dir;
  dir.Write("a.wav", ShortWav());
  dir.Write("b.ogg", MakeOgg(2, 22050, 30000, [](uint32_t f, int) { return Sine(f, 200, 22050, 0.3); }));
  FileSystem fs;
  SpinningSink sink;
  CDirectSound device;
  ASSERT_TRUE(device.Create(&sink));
  std::mt19937 rng(5);
  for (int round = 0; round < 150; ++round) {
    std::shared_ptr<CWaveReader> decoder;
    if (round % 2) {
      auto ogg = std::make_shared<COggFileReader>(fs);
      ASSERT_TRUE(ogg->Open("b.ogg"));
      decoder = ogg;
    } else {
      auto wav = std::make_shared<CPlainWavFileReader>(fs);
      ASSERT_TRUE(wav->Open("a.wav"));
      decoder = wav;
    }
    auto buffer = std::make_unique<CStreamSoundBuffer>();
    ASSERT_TRUE(buffer->Create(device, decoder));
    buffer->Play(rng() % 3 == 0);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    if (rng() % 4 == 0) buffer->Stop();
    buffer->SetVolume(int32_t(rng() % 10001));
    buffer.reset();  // must neither hang nor leave the worker touching freed memory
  }
  // Each buffer's worker went idle again and was reused: a handful, not one per buffer.
  EXPECT_LE(device.Workers().entries.size(), 8u);
}

TEST(Reliability, AHundredSoundsStartedInOneFrame) {
  GameDir dir;
  dir.Write("ogg/se/a.ogg", MakeOgg(2, 44100, 20000, [](uint32_t f, int) { return Sine(f, 500, 44100, 0.01); }));
  SoundTestPlatform platform;
  CDxSoundEx sound(platform);
  ASSERT_TRUE(sound.CreateDevice());
  for (int key = 8; key < 108; ++key)
    EXPECT_EQ(sound.PlayFade(key, "./ogg/se/a.ogg", true, key % 2 == 0, 10000, 0), nullptr);
  EXPECT_EQ(sound.Count(), 100);
  for (int i = 0; i < 40; ++i) {
    platform.Advance(25);
    sound.Update();
  }
  // The one-shot sounds (0.45 s) are over, the looping ones still play.
  EXPECT_EQ(sound.Count(), 50);
  EXPECT_LE(sound.Device().Workers().entries.size(), 100u);
  sound.StopAll();
  EXPECT_EQ(sound.Count(), 0);
}

TEST(Reliability, DamagedFilesPlayNothingAndBreakNothing) {
  GameDir dir;
  auto ogg = MakeOgg(2, 44100, 44100, [](uint32_t f, int) { return Sine(f, 440, 44100, 0.3); });
  dir.Write("ogg/cut.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + long(ogg.size() * 2 / 3)));
  dir.Write("ogg/garbage.ogg", RandomBytes(20000, 3));
  WavLayout lying;
  lying.dataSizeDelta = 1 << 30;
  dir.Write("ogg/lying.wav", MakeWav(lying, Pcm(lying, 1000, [](uint32_t, int) { return 0.2; })));
  WavLayout riffLie;
  riffLie.riffSizeDelta = -1000;
  dir.Write("ogg/riff.wav", MakeWav(riffLie, Pcm(riffLie, 1000, [](uint32_t, int) { return 0.2; })));
  SoundTestPlatform platform;
  CDxSoundEx sound(platform);
  ASSERT_TRUE(sound.CreateDevice());
  for (bool stream : {true, false}) {
    for (const char* path : {"./ogg/cut.ogg", "./ogg/garbage.ogg", "./ogg/lying.wav", "./ogg/riff.wav"}) {
      SCOPED_TRACE(path);
      sound.PlayFade(8, path, stream, true, 10000, 0);
      for (int i = 0; i < 20; ++i) {
        platform.Advance(50);
        sound.Update();
      }
      sound.StopAll();
    }
  }
  EXPECT_TRUE(sound.LoadAndPlay(9, "./ogg/lying.wav", false, false)) << "a lying data size plays what is there";
}

// Renders in 10 ms blocks at ten times real time on its own thread, keeping
// what it rendered.
class PacedSink : public AudioSink {
 public:
  ~PacedSink() override { Stop(); }
  int SampleRate() const override { return 44100; }
  bool Start(AudioSource* source) override {
    running_ = true;
    thread_ = std::thread([this, source] {
      std::vector<int16_t> block(2 * 441);
      while (running_) {
        source->RenderAudio(block.data(), 441);
        {
          std::lock_guard lock(mutex_);
          pcm_.insert(pcm_.end(), block.begin(), block.end());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    return true;
  }
  void Stop() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  size_t Frames() {
    std::lock_guard lock(mutex_);
    return pcm_.size() / 2;
  }
  std::vector<int16_t> Pcm() {
    std::lock_guard lock(mutex_);
    return pcm_;
  }

 private:
  std::atomic<bool> running_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<int16_t> pcm_;
};

TEST(Reliability, StreamedSoundComesOutWholeAndInOrder) {
  // Every frame distinct, so a segment refilled late, twice or in the wrong place shows.
  GameDir dir;
  WavLayout s;
  const uint32_t frames = 44100 * 4;
  auto value = [](uint32_t f, int c) { return int16_t((int32_t(f * 7 + c * 5000) % 60000) - 30000); };
  std::vector<uint8_t> pcm;
  for (uint32_t f = 0; f < frames; ++f)
    for (int c = 0; c < 2; ++c) Put16(pcm, uint16_t(value(f, c)));
  dir.Write("ramp.wav", MakeWav(s, pcm));
  FileSystem fs;
  PacedSink sink;
  CDirectSound device;
  ASSERT_TRUE(device.Create(&sink));
  auto wav = std::make_shared<CPlainWavFileReader>(fs);
  ASSERT_TRUE(wav->Open("ramp.wav"));
  CStreamSoundBuffer buffer;
  ASSERT_TRUE(buffer.Create(device, wav));
  size_t startFrame = sink.Frames();
  ASSERT_TRUE(buffer.Play(false));
  for (int i = 0; i < 5000 && buffer.IsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(buffer.IsPlaying()) << "the stream ended by itself";
  sink.Stop();
  auto out = sink.Pcm();
  // Where the sound starts in the output: the first frame equal to the source's first.
  size_t at = startFrame;
  while (at < out.size() / 2 && std::abs(out[2 * at + 1] - value(0, 1)) > 1) ++at;
  ASSERT_LT(at + frames, out.size() / 2);
  int bad = 0;
  for (uint32_t f = 0; f < frames; ++f)
    for (int c = 0; c < 2; ++c) bad += std::abs(out[2 * (at + f) + size_t(c)] - value(f, c)) > 1;
  EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace sce::test
