#pragma once
// Test movies made with FFmpeg's own encoders, so the repository holds no
// binaries: moving colour bars over two strips that show the frame number
// (a white slot for the units, one for the tens), and a 1 kHz tone that
// sounds while a given function of the time says so.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sce::test {

struct MovieRecipe {
  std::string container = "mpeg";    // an FFmpeg muxer name
  std::string video = "mpeg1video";  // encoder names; empty for none
  std::string audio = "mp2";
  int width = 320, height = 240;
  int fps = 25;
  double seconds = 3.0;
  int sampleRate = 44100;
  std::function<bool(double)> toneOn = [](double t) { return t < 1.0 || (t >= 2.0 && t < 3.0); };
};

constexpr double kToneHz = 1000.0;
constexpr double kToneLevel = 0.5;

// The colour bars, 0xRRGGBB, left to right.
inline constexpr uint32_t kBars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};

// Layout of the picture, in fractions of its height: bars above 0.6, the
// units strip from 0.65 to 0.8, the tens strip from 0.85 to 1.0. Each strip
// has ten slots; slot n is white when that digit of the frame number is n.
inline uint32_t MoviePixel(int frame, int x, int y, int width, int height) {
  double fy = (y + 0.5) / height;
  if (fy < 0.6) {
    int shift = frame * width / 50;
    int bar = ((x + width - shift % width) % width) * 8 / width;
    return kBars[bar];
  }
  int slot = x * 10 / width;
  if (fy >= 0.65 && fy < 0.8) return slot == frame % 10 ? 0xFFFFFF : 0x000000;
  if (fy >= 0.85) return slot == frame / 10 % 10 ? 0xFFFFFF : 0x000000;
  return 0x000000;
}

class MovieWriter {
 public:
  ~MovieWriter() {
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_frame_free(&frame_);
    av_frame_free(&sound_);
    av_packet_free(&packet_);
    sws_freeContext(scaler_);
    if (out_ && !(out_->oformat->flags & AVFMT_NOFILE)) avio_closep(&out_->pb);
    avformat_free_context(out_);
  }

  // False, with error set, when an encoder or the muxer is missing or fails.
  bool Write(const std::string& path, const MovieRecipe& recipe) {
    request_ = recipe;
    av_log_set_level(AV_LOG_ERROR);
    if (avformat_alloc_output_context2(&out_, nullptr, recipe.container.c_str(), path.c_str()) < 0 || !out_)
      return Fail("no muxer " + recipe.container);
    if (!recipe.video.empty() && !OpenVideo()) return false;
    if (!recipe.audio.empty() && !OpenAudio()) return false;
    if (!(out_->oformat->flags & AVFMT_NOFILE) && avio_open(&out_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
      return Fail("cannot write " + path);
    if (avformat_write_header(out_, nullptr) < 0) return Fail("cannot write the header");
    packet_ = av_packet_alloc();
    int frames = int(std::lround(recipe.seconds * recipe.fps));
    int64_t samples = int64_t(std::lround(recipe.seconds * recipe.sampleRate));
    int frame = 0;
    int64_t sample = 0;
    bool videoLeft = video_ != nullptr, audioLeft = audio_ != nullptr;
    while (videoLeft || audioLeft) {
      // Whichever stream is behind goes next, so the file interleaves.
      bool videoNext = videoLeft && (!audioLeft || double(frame) / recipe.fps <= double(sample) / recipe.sampleRate);
      if (videoNext) {
        if (frame < frames) {
          if (!EncodeVideo(frame++)) return false;
        } else {
          if (!Drain(video_, videoStream_, nullptr)) return false;
          videoLeft = false;
        }
      } else {
        if (sample < samples) {
          int n = int(std::min<int64_t>(audioFrameSize_, samples - sample));
          if (!EncodeAudio(sample, n)) return false;
          sample += n;
        } else {
          if (!Drain(audio_, audioStream_, nullptr)) return false;
          audioLeft = false;
        }
      }
    }
    if (av_write_trailer(out_) < 0) return Fail("cannot finish the file");
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& text) {
    error_ = text;
    return false;
  }

  bool OpenVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name(request_.video.c_str());
    if (!codec) return Fail("no encoder " + request_.video);
    videoStream_ = avformat_new_stream(out_, nullptr);
    video_ = avcodec_alloc_context3(codec);
    video_->width = request_.width;
    video_->height = request_.height;
    video_->time_base = AVRational{1, request_.fps};
    video_->framerate = AVRational{request_.fps, 1};
    video_->gop_size = 12;
    video_->bit_rate = 4'000'000;
    video_->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    if (request_.video == "libx264") {
      av_opt_set(video_->priv_data, "preset", "veryfast", 0);
      video_->pix_fmt = AV_PIX_FMT_YUV420P;
    }
    if (request_.video == "libvpx") av_opt_set(video_->priv_data, "deadline", "realtime", 0);
    if (out_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video_, codec, nullptr) < 0) return Fail("cannot open " + request_.video);
    avcodec_parameters_from_context(videoStream_->codecpar, video_);
    videoStream_->time_base = video_->time_base;
    frame_ = av_frame_alloc();
    frame_->format = video_->pix_fmt;
    frame_->width = request_.width;
    frame_->height = request_.height;
    av_frame_get_buffer(frame_, 0);
    rgb_.resize(size_t(request_.width) * request_.height);
    scaler_ = sws_getContext(request_.width, request_.height, AV_PIX_FMT_BGRA, request_.width, request_.height, video_->pix_fmt,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    return scaler_ != nullptr || Fail("no scaler");
  }

  bool OpenAudio() {
    const AVCodec* codec = avcodec_find_encoder_by_name(request_.audio.c_str());
    if (!codec) return Fail("no encoder " + request_.audio);
    audioStream_ = avformat_new_stream(out_, nullptr);
    audio_ = avcodec_alloc_context3(codec);
    audio_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    audio_->sample_rate = request_.sampleRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio_->ch_layout, &stereo);
    audio_->bit_rate = request_.sampleRate < 32000 ? 64'000 : 192'000;
    audio_->time_base = AVRational{1, request_.sampleRate};
    if (out_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(audio_, codec, nullptr) < 0) return Fail("cannot open " + request_.audio);
    avcodec_parameters_from_context(audioStream_->codecpar, audio_);
    audioStream_->time_base = audio_->time_base;
    audioFrameSize_ = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    sound_ = av_frame_alloc();
    return true;
  }

  bool EncodeVideo(int index) {
    for (int y = 0; y < request_.height; ++y)
      for (int x = 0; x < request_.width; ++x)
        rgb_[size_t(y) * request_.width + x] = MoviePixel(index, x, y, request_.width, request_.height);
    if (av_frame_make_writable(frame_) < 0) return Fail("frame");
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(rgb_.data())};
    int strides[1] = {request_.width * 4};
    sws_scale(scaler_, planes, strides, 0, request_.height, frame_->data, frame_->linesize);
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
    auto fmt = AVSampleFormat(sound_->format);
    for (int i = 0; i < n; ++i) {
      double t = double(first + i) / request_.sampleRate;
      double v = request_.toneOn(t) ? kToneLevel * std::sin(2 * M_PI * kToneHz * t) : 0.0;
      for (int c = 0; c < 2; ++c) {
        bool planar = av_sample_fmt_is_planar(fmt);
        uint8_t* base = planar ? sound_->data[c] : sound_->data[0];
        size_t at = planar ? size_t(i) : size_t(i) * 2 + c;
        switch (av_get_packed_sample_fmt(fmt)) {
          case AV_SAMPLE_FMT_U8:
            base[at] = uint8_t(128 + std::lround(v * 127));
            break;
          case AV_SAMPLE_FMT_S16:
            reinterpret_cast<int16_t*>(base)[at] = int16_t(std::lround(v * 32767));
            break;
          case AV_SAMPLE_FMT_S32:
            reinterpret_cast<int32_t*>(base)[at] = int32_t(std::lround(v * 2147483647.0));
            break;
          case AV_SAMPLE_FMT_FLT:
            reinterpret_cast<float*>(base)[at] = float(v);
            break;
          case AV_SAMPLE_FMT_DBL:
            reinterpret_cast<double*>(base)[at] = v;
            break;
          default:
            return Fail("sample format");
        }
      }
    }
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

  MovieRecipe request_;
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
  std::vector<uint32_t> rgb_;
  int audioFrameSize_ = 1024;
};

inline bool WriteMovie(const std::string& path, const MovieRecipe& recipe, std::string* error = nullptr) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  MovieWriter writer;
  bool ok = writer.Write(path, recipe);
  if (!ok && error) *error = writer.Error();
  return ok;
}

// The frame number a picture shows, read from its strips: getPixel(x, y)
// gives 0xRRGGBB at a position of the picture, which lies at (left, top)
// with the given size. -1 when a strip has no clear white slot.
inline int ReadFrameNumber(const std::function<uint32_t(int, int)>& getPixel, int left, int top, int width,
                           int height) {
  auto digit = [&](double fy) {
    int best = -1, count = 0;
    for (int slot = 0; slot < 10; ++slot) {
      uint32_t p = getPixel(left + int((slot + 0.5) * width / 10), top + int(fy * height));
      int luma = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
      if (luma > 3 * 160) {
        best = slot;
        ++count;
      }
    }
    return count == 1 ? best : -1;
  };
  int units = digit(0.725), tens = digit(0.925);
  return units < 0 || tens < 0 ? -1 : tens * 10 + units;
}

}  // namespace sce::test
