// The sound path's costs, each beside the plain reference a user would
// otherwise have:
//  - the mixer rendering one second of audio at 48 kHz with 1, 8 and 16 playing
//    stream buffers (44.1 kHz stereo, resampled, refilled by their workers),
//    against a plain loop that only sums as many 48 kHz sources with a gain;
//  - sixteen streams through the band-limited converter against the same
//    sixteen through linear interpolation, interleaved in one run ("ratio"),
//    with the share of one core the band-limited mix takes ("core_%");
//  - Ogg Vorbis decoding through the decoder's byte-window callbacks, against
//    libvorbisfile reading the file by itself.
// "audio_s/s" is seconds of audio produced per second of wall time: its
// inverse is the fraction of real time one core spends.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <time.h>

#include <filesystem>
#include <fstream>

#include "platform/FileSystem.h"
#include "sound/SoundFixtures.h"  // tests/sound: the WAV and Ogg generators
#include "sound/audlib2/OggFileReader.h"
#include "sound/audlib2/PlainWavFileReader.h"
#include "sound/audlib2/StreamSoundBuffer.h"

namespace {

using namespace audlib2;

constexpr int kDeviceRate = 48000;

// A sink that is never started: the benchmark pulls the mixer itself.
class ManualSink : public sce::AudioSink {
 public:
  int SampleRate() const override { return kDeviceRate; }
  bool Start(sce::AudioSource*) override { return true; }
  void Stop() override {}
};

std::string TempFile(const std::string& name, const std::vector<uint8_t>& data) {
  auto path = std::filesystem::temp_directory_path() / ("sce-bench-" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return path.string();
}

std::string MakeWavFile(uint32_t rate) {
  sce::test::WavLayout s;
  s.rate = rate;
  return TempFile("mix" + std::to_string(rate) + ".wav",
                  sce::test::MakeWav(s, sce::test::Pcm(s, rate * 5, [&](uint32_t f, int c) {
                                       return sce::test::Sine(f, c ? 330 : 440, rate, 0.2);
                                     })));
}

const std::string& WavFile() {
  static const std::string path = MakeWavFile(44100);
  return path;
}

// n looping stream buffers of path, playing on device.
std::vector<std::unique_ptr<CStreamSoundBuffer>> PlayStreams(sce::FileSystem& fs, CDirectSound& device,
                                                             const std::string& path, int n) {
  std::vector<std::unique_ptr<CStreamSoundBuffer>> buffers;
  for (int i = 0; i < n; ++i) {
    auto wav = std::make_shared<CPlainWavFileReader>(fs);
    wav->Open(path);
    auto b = std::make_unique<CStreamSoundBuffer>();
    b->Create(device, wav);
    b->SetVolume(8000);
    b->Play(true);
    buffers.push_back(std::move(b));
  }
  return buffers;
}

const std::string& OggFile() {
  static const std::string path = [] {
    return TempFile("decode.ogg", sce::test::MakeOgg(2, 44100, 44100 * 10, [](uint32_t f, int c) {
                      return sce::test::Sine(f, c ? 330 : 440, 44100, 0.3) + sce::test::Sine(f, 2500, 44100, 0.1);
                    }));
  }();
  return path;
}

void BM_MixStreams(benchmark::State& state) {
  sce::FileSystem fs;
  ManualSink sink;
  CDirectSound device;
  device.Create(&sink);
  auto buffers = PlayStreams(fs, device, WavFile(), int(state.range(0)));
  Mixer* mixer = device.GetDevice();
  std::vector<int16_t> out(2 * 480);
  for (auto _ : state) {
    // One second in 10 ms blocks, as a device pulls it; the workers refill on other threads meanwhile.
    for (int block = 0; block < 100; ++block) mixer->RenderAudio(out.data(), 480);
    state.PauseTiming();
    mixer->Settle();
    state.ResumeTiming();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["audio_s/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixStreams)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// CPU time of the calling thread: the mix runs on one thread, and a loaded
// machine's preemption must not count as its cost.
double ThreadCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

// Sixteen streams of the given source rate at 48 kHz, band-limited and linear
// in turn, one second of audio each per iteration.
void BM_MixSixteenStreamsAgainstLinear(benchmark::State& state) {
  sce::FileSystem fs;
  const std::string path = MakeWavFile(uint32_t(state.range(0)));
  ManualSink sinkA, sinkB;
  CDirectSound bandLimited, linear;
  bandLimited.Create(&sinkA, Resampling::kBandLimited);
  linear.Create(&sinkB, Resampling::kLinear);
  auto a = PlayStreams(fs, bandLimited, path, 16);
  auto b = PlayStreams(fs, linear, path, 16);
  std::vector<int16_t> out(2 * 480);
  double bandNs = 0, linearNs = 0;
  auto second = [&](CDirectSound& device) {
    double t0 = ThreadCpuNs();
    for (int block = 0; block < 100; ++block) device.GetDevice()->RenderAudio(out.data(), 480);
    double t1 = ThreadCpuNs();
    benchmark::DoNotOptimize(out.data());
    device.GetDevice()->Settle();
    return t1 - t0;
  };
  for (auto _ : state) {
    bandNs += second(bandLimited);
    linearNs += second(linear);
  }
  const double n = double(state.iterations());
  state.counters["band_ms/s"] = bandNs / n / 1e6;
  state.counters["linear_ms/s"] = linearNs / n / 1e6;
  state.counters["ratio"] = bandNs / linearNs;
  state.counters["core_%"] = bandNs / n / 1e9 * 100.0;
}
BENCHMARK(BM_MixSixteenStreamsAgainstLinear)->Arg(44100)->Arg(22050)->Unit(benchmark::kMillisecond);

// The reference: summing n sources at the device rate with a gain, no resampling.
void BM_PlainSum(benchmark::State& state) {
  int n = int(state.range(0));
  std::vector<std::vector<int16_t>> sources(size_t(n), std::vector<int16_t>(2 * kDeviceRate));
  for (int s = 0; s < n; ++s)
    for (size_t i = 0; i < sources[size_t(s)].size(); ++i) sources[size_t(s)][i] = int16_t((i * (s + 3)) % 2000 - 1000);
  std::vector<float> acc(2 * kDeviceRate);
  std::vector<int16_t> out(2 * kDeviceRate);
  for (auto _ : state) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (const auto& src : sources)
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += src[i] * (0.8f / 32768.0f);
    for (size_t i = 0; i < acc.size(); ++i) out[i] = int16_t(std::clamp(acc[i] * 32767.0f, -32768.0f, 32767.0f));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["audio_s/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSum)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_OggDecode(benchmark::State& state) {
  sce::FileSystem fs;
  std::vector<uint8_t> buf(65536);
  double seconds = 0;
  for (auto _ : state) {
    COggFileReader ogg(fs);
    ogg.Open(OggFile());
    uint32_t n = 0;
    do ogg.Read(buf.data(), uint32_t(buf.size()), &n);
    while (n > 0);
    seconds += double(ogg.GetLength()) / 44100.0;
  }
  state.counters["audio_s/s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggDecode)->Unit(benchmark::kMillisecond);

void BM_OggDecodeLibvorbisfile(benchmark::State& state) {
  std::vector<char> buf(65536);
  double seconds = 0;
  for (auto _ : state) {
    OggVorbis_File vf;
    if (ov_fopen(OggFile().c_str(), &vf) != 0) {
      state.SkipWithError("cannot open");
      break;
    }
    int section = 0;
    while (ov_read(&vf, buf.data(), int(buf.size()), 0, 2, 1, &section) > 0) {
    }
    seconds += double(ov_pcm_total(&vf, -1)) / 44100.0;
    ov_clear(&vf);
  }
  state.counters["audio_s/s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggDecodeLibvorbisfile)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
