#include "Movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "Canvas.h"
#include "Ui.h"

namespace sce::demo {

namespace {

constexpr int kW = 320, kH = 240, kFps = 25, kRate = 44100;
constexpr double kSeconds = 5.0;

// The card at time t: the sun rising over the garden, the title fading in.
void PaintFrame(CBmp& img, FontService* fonts, double t) {
  double k = std::min(1.0, t / 3.0);
  Ramp sky{{{0, 0x1B2A5A}, {0.5 - 0.2 * k, 0xC9607A}, {0.8, 0xF7B267}, {1, 0xF9D29B}}};
  VerticalGradient(img, sky);
  double sunY = 200 - 60 * k;
  FillShapeIn(
      img, CircleArea(220, sunY, 40), [=](double x, double y) { return std::hypot(x - 220, y - sunY) <= 40; },
      [](double) { return Rgb::Of(0xFFF1C9); });
  FillShapeIn(
      img, Rect{0, 170, kW, kH},
      [](double x, double y) { return y > 190 + 10 * std::sin(x / 40) + 5 * std::sin(x / 15 + 1); },
      [](double) { return Rgb::Of(0x2A1838); });
  double fade = std::clamp((t - 1.0) / 1.5, 0.0, 1.0);
  if (fonts && fade > 0) {
    int w = TextWidth(*fonts, kMincho, 36, "あさやけの庭");
    DrawText(img, *fonts, kMincho, 36, "あさやけの庭", (kW - w) / 2, 60, 0xFFF4E0, fade);
    w = TextWidth(*fonts, kGothic, 14, "おわり  -  Thank you for playing");
    DrawText(img, *fonts, kGothic, 14, "おわり  -  Thank you for playing", (kW - w) / 2, 110, 0xFFFFFF, fade);
  }
}

// A slow major chord that swells and fades, with a bell on each second.
double Sample(double t, int channel) {
  const double hz[] = {261.63, 329.63, 392.0, 523.25};
  double env = std::min({1.0, t / 1.0, (kSeconds - t) / 1.2});
  double v = 0;
  for (int i = 0; i < 4; ++i) v += std::sin(2 * M_PI * hz[i] * (1 + 0.002 * channel) * t) * 0.12;
  double bell = std::fmod(t, 1.0);
  v += 0.2 * std::sin(2 * M_PI * 1046.5 * t) * std::exp(-5 * bell);
  return v * std::max(0.0, env);
}

class Writer {
 public:
  ~Writer() {
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_frame_free(&frame_);
    av_frame_free(&sound_);
    av_packet_free(&packet_);
    sws_freeContext(scaler_);
    if (out_ && !(out_->oformat->flags & AVFMT_NOFILE)) avio_closep(&out_->pb);
    avformat_free_context(out_);
  }

  bool Write(const std::string& path, FontService* fonts) {
    av_log_set_level(AV_LOG_ERROR);
    if (avformat_alloc_output_context2(&out_, nullptr, "mpeg", path.c_str()) < 0 || !out_) return Fail("no muxer");
    if (!OpenVideo() || !OpenAudio()) return false;
    if (avio_open(&out_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return Fail("cannot write " + path);
    if (avformat_write_header(out_, nullptr) < 0) return Fail("cannot write the header");
    packet_ = av_packet_alloc();
    const int frames = int(kSeconds * kFps);
    const int64_t samples = int64_t(kSeconds * kRate);
    int frame = 0;
    int64_t sample = 0;
    bool videoLeft = true, audioLeft = true;
    CGfb img;
    img.Create(kW, kH);
    while (videoLeft || audioLeft) {
      // Whichever stream is behind goes next, so the file interleaves.
      bool videoNext = videoLeft && (!audioLeft || double(frame) / kFps <= double(sample) / kRate);
      if (videoNext) {
        if (frame < frames) {
          PaintFrame(img, fonts, double(frame) / kFps);
          if (!EncodeVideo(img, frame++)) return false;
        } else {
          if (!Drain(video_, videoStream_, nullptr)) return false;
          videoLeft = false;
        }
      } else if (sample < samples) {
        int n = int(std::min<int64_t>(audioFrameSize_, samples - sample));
        if (!EncodeAudio(sample, n)) return false;
        sample += n;
      } else {
        if (!Drain(audio_, audioStream_, nullptr)) return false;
        audioLeft = false;
      }
    }
    if (av_write_trailer(out_) < 0) return Fail("cannot finish the file");
    return true;
  }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& text) {
    error_ = "movie: " + text;
    return false;
  }
  bool OpenVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name("mpeg1video");
    if (!codec) return Fail("no MPEG-1 video encoder");
    videoStream_ = avformat_new_stream(out_, nullptr);
    video_ = avcodec_alloc_context3(codec);
    video_->width = kW;
    video_->height = kH;
    video_->time_base = AVRational{1, kFps};
    video_->framerate = AVRational{kFps, 1};
    video_->gop_size = 12;
    video_->bit_rate = 1'500'000;
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    if (avcodec_open2(video_, codec, nullptr) < 0) return Fail("cannot open the video encoder");
    avcodec_parameters_from_context(videoStream_->codecpar, video_);
    videoStream_->time_base = video_->time_base;
    frame_ = av_frame_alloc();
    frame_->format = video_->pix_fmt;
    frame_->width = kW;
    frame_->height = kH;
    av_frame_get_buffer(frame_, 0);
    scaler_ = sws_getContext(kW, kH, AV_PIX_FMT_BGRA, kW, kH, video_->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    return scaler_ != nullptr || Fail("no scaler");
  }
  bool OpenAudio() {
    const AVCodec* codec = avcodec_find_encoder_by_name("mp2");
    if (!codec) return Fail("no MPEG audio encoder");
    audioStream_ = avformat_new_stream(out_, nullptr);
    audio_ = avcodec_alloc_context3(codec);
    audio_->sample_fmt = AV_SAMPLE_FMT_S16;
    audio_->sample_rate = kRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio_->ch_layout, &stereo);
    audio_->bit_rate = 192'000;
    audio_->time_base = AVRational{1, kRate};
    if (avcodec_open2(audio_, codec, nullptr) < 0) return Fail("cannot open the audio encoder");
    avcodec_parameters_from_context(audioStream_->codecpar, audio_);
    audioStream_->time_base = audio_->time_base;
    audioFrameSize_ = audio_->frame_size > 0 ? audio_->frame_size : 1152;
    sound_ = av_frame_alloc();
    return true;
  }
  bool EncodeVideo(const CBmp& img, int index) {
    std::vector<uint32_t> bgra(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) bgra[size_t(y) * kW + x] = img.PixelAt(x, y) | 0xFF000000u;
    if (av_frame_make_writable(frame_) < 0) return Fail("frame");
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(bgra.data())};
    int strides[1] = {kW * 4};
    sws_scale(scaler_, planes, strides, 0, kH, frame_->data, frame_->linesize);
    frame_->pts = index;
    return Drain(video_, videoStream_, frame_);
  }
  bool EncodeAudio(int64_t first, int n) {
    av_frame_unref(sound_);
    sound_->format = audio_->sample_fmt;
    sound_->sample_rate = audio_->sample_rate;
    av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
    sound_->nb_samples = n;
    if (av_frame_get_buffer(sound_, 0) < 0) return Fail("sound frame");
    auto* s16 = reinterpret_cast<int16_t*>(sound_->data[0]);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 2; ++c)
        s16[size_t(i) * 2 + c] = int16_t(std::lround(Sample(double(first + i) / kRate, c) * 32767));
    sound_->pts = first;
    return Drain(audio_, audioStream_, sound_);
  }
  // Sends frame (null: the end) and writes every packet the encoder gives back.
  bool Drain(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return Fail("cannot encode");
    for (;;) {
      int r = avcodec_receive_packet(codec, packet_);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return Fail("cannot encode");
      av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
      packet_->stream_index = stream->index;
      if (av_interleaved_write_frame(out_, packet_) < 0) return Fail("cannot write a packet");
    }
  }

  std::string error_;
  AVFormatContext* out_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int audioFrameSize_ = 1152;
};

}  // namespace

bool BuildMovie(GameOutput& out, FontService* fonts, std::string& error) {
  char path[] = "/tmp/demo-build-movieXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    error = "movie: cannot make a temporary file";
    return false;
  }
  close(fd);
  bool ok;
  {
    Writer writer;
    ok = writer.Write(path, fonts);
    if (!ok) error = writer.Error();
  }
  if (ok) {
    std::ifstream in(path, std::ios::binary);
    out.Put("mov/ending.mpg", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  std::remove(path);
  return ok;
}

}  // namespace sce::demo
