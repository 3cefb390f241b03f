// Decoding and scaling a movie through the runtime's decoder (our byte
// source, the packet queues, pictures scaled into the bottom-up 800 x 600
// surface, sound converted to 16-bit stereo) against the same work done
// directly with the FFmpeg libraries, the two interleaved in every iteration.
// Movies of 800 x 600 at 25 frames per second with sound: H.264 with AAC in
// MP4, and MPEG-1 with MP2 in an MPEG program stream, made at start-up.
// Counters: "ratio" is the runtime's time over the direct time; "rtf_runtime"
// and "rtf_direct" are seconds of movie decoded per second of wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "movie/MovieFixture.h"  // tests/movie: the movie writer
#include "platform/FileSystem.h"
#include "platform/MovieDecoder.h"

extern "C" {
#include <libswresample/swresample.h>
}

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr double kSeconds = 4.0;
constexpr int kRate = 44100;

const std::string& Movie(int kind) {
  static std::string paths[2];
  if (paths[kind].empty()) {
    sce::test::MovieRecipe recipe;
    recipe.width = kWidth;
    recipe.height = kHeight;
    recipe.seconds = kSeconds;
    recipe.container = kind == 0 ? "mp4" : "mpeg";
    recipe.video = kind == 0 ? "libx264" : "mpeg1video";
    recipe.audio = kind == 0 ? "aac" : "mp2";
    auto path = std::filesystem::temp_directory_path() / (std::string("sce-bench-movie.") + recipe.container);
    std::string error;
    if (!sce::test::WriteMovie(path.string(), recipe, &error)) return paths[kind] = "";
    paths[kind] = path.string();
  }
  return paths[kind];
}

// The runtime's path: everything the movie player asks of the decoder.
int64_t ThroughRuntime(const std::string& path, int threads, std::vector<uint32_t>& surface) {
  sce::FileSystem fs;
  std::string error;
  sce::MovieDecoderOptions options;
  options.soundRate = kRate;
  options.threads = threads;
  auto d = sce::OpenMovieDecoder(sce::OpenMovieFile(fs, path), options, error);
  if (!d) return 0;
  int64_t work = 0;
  double time, duration;
  auto* last = reinterpret_cast<uint8_t*>(surface.data() + size_t(kHeight - 1) * kWidth);
  std::vector<int16_t> sound(2 * 4096);
  size_t got = 0;
  while (d->NextPicture(time, duration) == sce::MovieStatus::Ok) {
    d->DrawPicture(last, -kWidth * 4, kWidth, kHeight);
    ++work;
    // The sound is pulled along with the pictures, as the player does.
    d->ReadSound(sound.data(), 2048, got);
  }
  while (d->ReadSound(sound.data(), 4096, got) == sce::MovieStatus::Ok) {
  }
  return work;
}

// The same with the libraries alone: the file opened by FFmpeg, both streams
// decoded, pictures scaled with the same scaler, sound converted the same way.
int64_t Directly(const std::string& path, int threads, std::vector<uint32_t>& surface) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return 0;
  avformat_find_stream_info(format, nullptr);
  AVCodecContext* codecs[2] = {nullptr, nullptr};
  int index[2];
  for (int k = 0; k < 2; ++k) {
    const AVCodec* c = nullptr;
    index[k] = av_find_best_stream(format, k == 0 ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO, -1, -1, &c, 0);
    if (index[k] < 0) continue;
    codecs[k] = avcodec_alloc_context3(c);
    avcodec_parameters_to_context(codecs[k], format->streams[index[k]]->codecpar);
    codecs[k]->pkt_timebase = format->streams[index[k]]->time_base;
    if (k == 0) {
      codecs[k]->thread_count = threads;
      codecs[k]->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    } else {
      codecs[k]->thread_count = 1;
    }
    avcodec_open2(codecs[k], c, nullptr);
  }
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  std::vector<int16_t> sound;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(surface.data() + size_t(kHeight - 1) * kWidth)};
  int strides[4] = {-kWidth * 4};
  int64_t work = 0;
  auto drain = [&](int k) {
    while (avcodec_receive_frame(codecs[k], frame) == 0) {
      if (k == 0) {
        SwsContext* s = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), kWidth,
                                             kHeight, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (s != scaler) {
          sws_setColorspaceDetails(s, sws_getCoefficients(SWS_CS_DEFAULT), frame->color_range == AVCOL_RANGE_JPEG,
                                   sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
          scaler = s;
        }
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        ++work;
      } else {
        if (!resampler) {
          AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
          swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kRate, &frame->ch_layout,
                              AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
          swr_init(resampler);
        }
        int room = swr_get_out_samples(resampler, frame->nb_samples);
        sound.resize(size_t(std::max(room, 0)) * 2);
        auto* out = reinterpret_cast<uint8_t*>(sound.data());
        swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    for (int k = 0; k < 2; ++k)
      if (codecs[k] && packet->stream_index == index[k]) {
        avcodec_send_packet(codecs[k], packet);
        drain(k);
      }
    av_packet_unref(packet);
  }
  for (int k = 0; k < 2; ++k)
    if (codecs[k]) {
      avcodec_send_packet(codecs[k], nullptr);
      drain(k);
      avcodec_free_context(&codecs[k]);
    }
  av_frame_free(&frame);
  av_packet_free(&packet);
  sws_freeContext(scaler);
  swr_free(&resampler);
  avformat_close_input(&format);
  return work;
}

void BM_DecodeAndScale(benchmark::State& state) {
  const std::string& path = Movie(int(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("the movie could not be made (encoder missing)");
    return;
  }
  int threads = int(state.range(1));
  std::vector<uint32_t> surface(size_t(kWidth) * kHeight);
  double runtime = 0, direct = 0;
  int64_t n = 0;
  for (auto _ : state) {
    // Alternating which goes first evens out caches warmed by the other.
    for (int turn = 0; turn < 2; ++turn) {
      bool runtimeTurn = (turn == 0) == (n % 2 == 0);
      auto start = std::chrono::steady_clock::now();
      int64_t pictures = runtimeTurn ? ThroughRuntime(path, threads, surface) : Directly(path, threads, surface);
      double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      (runtimeTurn ? runtime : direct) += s;
      benchmark::DoNotOptimize(pictures);
      benchmark::DoNotOptimize(surface.data());
    }
    ++n;
  }
  state.counters["ratio"] = direct > 0 ? runtime / direct : 0;
  state.counters["rtf_runtime"] = runtime > 0 ? kSeconds * double(n) / runtime : 0;
  state.counters["rtf_direct"] = direct > 0 ? kSeconds * double(n) / direct : 0;
  state.SetLabel(int(state.range(0)) == 0 ? "h264 800x600" : "mpeg1 800x600");
}

}  // namespace

BENCHMARK(BM_DecodeAndScale)
    ->ArgNames({"movie", "threads"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

BENCHMARK_MAIN();
