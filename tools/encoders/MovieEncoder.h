/*
 * Turns two callbacks into a muxed movie file. Write opens the muxer and the wanted encoders, then
 * alternates between them by time: EncodeVideo paints into a pixel buffer and converts it to the
 * encoder's format, EncodeAudio fills a block of samples, and both hand their frame to Drain,
 * which moves finished packets into the file. The streams have to exist before the header is
 * written, and both encoders have to be flushed before the trailer. A failing step stores its text
 * through Fail and ends Write; the destructor then releases whatever had been opened.
 */
#pragma once
// Writes a short movie with FFmpeg's own encoders from two functions: one that
// paints each frame and one that gives each sound sample. The sample game's
// builder makes its closing movie with it and the tests make their movies, so
// the repository holds no movie files. Header-only: its users link FFmpeg
// themselves (libavformat, libavcodec, libavutil, libswscale).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sce::encoders {

// The defaults give 3.0 x 25 = 75 frames and 3.0 x 44100 = 132300 samples per channel. An empty
// paint leaves the picture at zero pixels and an empty sample gives silence.
struct MovieEncoding {
  std::string container = "mpeg";    // an FFmpeg muxer name
  std::string video = "mpeg1video";  // encoder names; empty for none
  std::string audio = "mp2";
  int width = 320, height = 240;
  int fps = 25;
  double seconds = 3.0;
  int sampleRate = 44100;
  int64_t videoBitRate = 4'000'000;
  // Fills frame number `frame` as width x height pixels 0xAARRGGBB, top row first.
  std::function<void(int frame, uint32_t* pixels)> paint;
  // The sample at time t (seconds) of channel 0 or 1, in -1..1.
  std::function<double(double t, int channel)> sample;
};

// Use one object per movie, as WriteMovieFile does: Write sets the FFmpeg pointers below without
// releasing those of an earlier call, and the destructor frees them once.
class MovieEncoder {
 public:
  // Also runs after a Write that stopped halfway; the FFmpeg calls used here accept what is still
  // null. The file has to be closed before out_ is freed, because its handle is kept in out_.
  // Muxers flagged NOFILE had none opened by Write.
  ~MovieEncoder() {
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_frame_free(&frame_);
    av_frame_free(&sound_);
    av_packet_free(&packet_);
    sws_freeContext(scaler_);
    if (out_ && !(out_->oformat->flags & AVFMT_NOFILE)) avio_closep(&out_->pb);
    avformat_free_context(out_);
  }

  // False, with Error() set, when an encoder or the muxer is missing or fails.
  bool Write(const std::string& path, const MovieEncoding& encoding) {
    enc_ = encoding;
    av_log_set_level(AV_LOG_ERROR);
    if (avformat_alloc_output_context2(&out_, nullptr, enc_.container.c_str(), path.c_str()) < 0 || !out_)
      return Fail("no muxer " + enc_.container);
    // Both streams are added before the header is written, since the header describes them.
    if (!enc_.video.empty() && !OpenVideo()) return false;
    if (!enc_.audio.empty() && !OpenAudio()) return false;
    // Opened after the encoders, so a missing encoder leaves no empty file behind.
    if (!(out_->oformat->flags & AVFMT_NOFILE) && avio_open(&out_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
      return Fail("cannot write " + path);
    if (avformat_write_header(out_, nullptr) < 0) return Fail("cannot write the header");
    packet_ = av_packet_alloc();
    int frames = int(std::lround(enc_.seconds * enc_.fps));
    int64_t samples = int64_t(std::lround(enc_.seconds * enc_.sampleRate));
    int frame = 0;
    int64_t sample = 0;
    bool videoLeft = video_ != nullptr, audioLeft = audio_ != nullptr;
    while (videoLeft || audioLeft) {
      // Whichever stream is behind goes next, so the file interleaves.
      bool videoNext = videoLeft && (!audioLeft || double(frame) / enc_.fps <= double(sample) / enc_.sampleRate);
      // With the defaults and mp2's 1152-sample blocks: at 0 both are level and frame 0 goes
      // first. Frame 1 is due at 0.04 s, so sound follows up to 0.026 s and then 0.052 s, and now
      // frame 1 is the one behind.
      if (videoNext) {
        if (frame < frames) {
          if (!EncodeVideo(frame++)) return false;
        } else {
          // A null frame flushes the encoder, which may hold back pictures for reordering. The
          // stream is then out of the comparison and the other one runs on alone.
          if (!Drain(video_, videoStream_, nullptr)) return false;
          videoLeft = false;
        }
      } else if (sample < samples) {
        // The last block may be shorter: 132300 samples are 114 blocks of 1152 and one of 972.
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
  // Returns false so that a caller can store the text and leave in one statement.
  bool Fail(const std::string& text) {
    error_ = text;
    return false;
  }

  bool OpenVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name(enc_.video.c_str());
    if (!codec) return Fail("no encoder " + enc_.video);
    videoStream_ = avformat_new_stream(out_, nullptr);
    video_ = avcodec_alloc_context3(codec);
    video_->width = enc_.width;
    video_->height = enc_.height;
    // One tick is one frame, so a frame's timestamp is simply its index.
    video_->time_base = AVRational{1, enc_.fps};
    video_->framerate = AVRational{enc_.fps, 1};
    video_->gop_size = 12;
    video_->bit_rate = enc_.videoBitRate;
    // The encoder's first listed format is used; one without a list gets planar 4:2:0.
    video_->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    if (enc_.video == "libx264") {
      av_opt_set(video_->priv_data, "preset", "veryfast", 0);
      video_->pix_fmt = AV_PIX_FMT_YUV420P;
    }
    if (enc_.video == "libvpx") av_opt_set(video_->priv_data, "deadline", "realtime", 0);
    // Such containers keep the codec headers in the stream description instead of in the packets.
    // The flag has an effect only if set before avcodec_open2.
    if (out_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video_, codec, nullptr) < 0) return Fail("cannot open " + enc_.video);
    // Copied after opening, because opening fills in parameters such as the global header data.
    avcodec_parameters_from_context(videoStream_->codecpar, video_);
    // A request only: the muxer may choose another time base when it writes the header, so Drain
    // converts the timestamps.
    videoStream_->time_base = video_->time_base;
    frame_ = av_frame_alloc();
    frame_->format = video_->pix_fmt;
    frame_->width = enc_.width;
    frame_->height = enc_.height;
    av_frame_get_buffer(frame_, 0);
    pixels_.assign(size_t(enc_.width) * enc_.height, 0);
    // A 0xAARRGGBB value lies in memory as B, G, R, A on a little-endian machine, hence BGRA.
    // Input and output have the same size, so just the pixel format changes.
    scaler_ = sws_getContext(enc_.width, enc_.height, AV_PIX_FMT_BGRA, enc_.width, enc_.height, video_->pix_fmt,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    return scaler_ != nullptr || Fail("no scaler");
  }

  bool OpenAudio() {
    const AVCodec* codec = avcodec_find_encoder_by_name(enc_.audio.c_str());
    if (!codec) return Fail("no encoder " + enc_.audio);
    audioStream_ = avformat_new_stream(out_, nullptr);
    audio_ = avcodec_alloc_context3(codec);
    audio_->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    audio_->sample_rate = enc_.sampleRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio_->ch_layout, &stereo);
    // Below 32000 Hz MPEG Layer II allows at most 160 kbit/s, so the higher rate would not fit
    // there.
    audio_->bit_rate = enc_.sampleRate < 32000 ? 64'000 : 192'000;
    // One tick is one sample, so a block's timestamp is the number of its first sample.
    audio_->time_base = AVRational{1, enc_.sampleRate};
    if (out_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(audio_, codec, nullptr) < 0) return Fail("cannot open " + enc_.audio);
    avcodec_parameters_from_context(audioStream_->codecpar, audio_);
    audioStream_->time_base = audio_->time_base;
    // A frame size of 0 means the encoder takes blocks of varying length; 1024 is then used.
    audioFrameSize_ = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    sound_ = av_frame_alloc();
    return true;
  }

  bool EncodeVideo(int index) {
    // The buffer keeps the previous picture, so paint has to cover whatever should not carry over.
    if (enc_.paint) enc_.paint(index, pixels_.data());
    // The encoder may still hold a reference to the last picture. This gives frame_ its own buffer
    // in that case, so the scaling below does not change a picture waiting to be encoded.
    if (av_frame_make_writable(frame_) < 0) return Fail("frame");
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(pixels_.data())};
    // The row length is in bytes: 320 pixels take 1280.
    int strides[1] = {enc_.width * 4};
    sws_scale(scaler_, planes, strides, 0, enc_.height, frame_->data, frame_->linesize);
    frame_->pts = index;
    return Drain(video_, videoStream_, frame_);
  }

  bool EncodeAudio(int64_t first, int n) {
    // Drops the previous block's buffer, which the encoder may still be using, and clears the
    // fields. Format, layout and sample count must be set again before av_frame_get_buffer, which
    // sizes the new buffer from them.
    av_frame_unref(sound_);
    sound_->format = audio_->sample_fmt;
    sound_->sample_rate = audio_->sample_rate;
    av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
    sound_->nb_samples = n;
    if (av_frame_get_buffer(sound_, 0) < 0) return Fail("sound frame");
    auto fmt = AVSampleFormat(sound_->format);
    bool planar = av_sample_fmt_is_planar(fmt);
    for (int i = 0; i < n; ++i) {
      // Worked out from the sample number rather than summed up, so rounding does not build up
      // over a long movie.
      double t = double(first + i) / enc_.sampleRate;
      for (int c = 0; c < 2; ++c) {
        double v = enc_.sample ? enc_.sample(t, c) : 0.0;
        uint8_t* base = planar ? sound_->data[c] : sound_->data[0];
        // Planar formats have one array per channel; packed ones alternate left and right, so
        // sample 3 of channel 1 is at 3 * 2 + 1 = 7.
        size_t at = planar ? size_t(i) : size_t(i) * 2 + c;
        // The packed name stands for the planar variant too, so one case serves both layouts.
        // Values are not clamped: sample has to stay within -1..1 to fit the integer formats.
        switch (av_get_packed_sample_fmt(fmt)) {
          case AV_SAMPLE_FMT_U8:
            // Unsigned samples are centred on 128: -1, 0 and 1 become 1, 128 and 255.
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
    // Emptying the encoder after each send leaves it ready to accept the next frame.
    for (;;) {
      int r = avcodec_receive_packet(codec, packet_);
      // EAGAIN means it wants more input before giving another packet, EOF that the flush is
      // complete; both are normal ends.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return Fail("cannot encode");
      // For example, a muxer with a 90 kHz clock turns frame 1 at 25 fps into 3600.
      av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
      packet_->stream_index = stream->index;
      // This call takes over the packet's data and leaves packet_ blank, so the same packet serves
      // both streams without an unref.
      if (av_interleaved_write_frame(out_, packet_) < 0) return Fail("cannot write a packet");
    }
  }

  MovieEncoding enc_;
  std::string error_;
  AVFormatContext* out_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  // The streams belong to out_ and are freed with it.
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::vector<uint32_t> pixels_;
  int audioFrameSize_ = 1024;
};

// Writes the movie to path, making its folder; false (error set when given) on failure.
inline bool WriteMovieFile(const std::string& path, const MovieEncoding& encoding, std::string* error = nullptr) {
  // The result is not looked at: if the folder could not be made, Write reports that it cannot
  // open the file.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  MovieEncoder encoder;
  bool ok = encoder.Write(path, encoding);
  if (!ok && error) *error = encoder.Error();
  return ok;
}

}  // namespace sce::encoders
