#pragma once
// The movie decoder over FFmpeg (libavformat, libavcodec, libswscale,
// libswresample). Only the platform layer includes this header.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/MovieDecoder.h"

namespace sce {

// An FFmpeg error code as text.
std::string FfmpegErrorText(int code);

// The position FFmpeg's reader keeps in a byte source.
struct ByteCursor {
  MovieByteSource* source = nullptr;
  int64_t position = 0;
  int Read(uint8_t* buffer, int size);
  int64_t Seek(int64_t offset, int whence);
};

class FfmpegMovieDecoder : public MovieDecoder {
 public:
  FfmpegMovieDecoder() = default;
  ~FfmpegMovieDecoder() override;
  FfmpegMovieDecoder(const FfmpegMovieDecoder&) = delete;
  FfmpegMovieDecoder& operator=(const FfmpegMovieDecoder&) = delete;

  bool Open(std::unique_ptr<MovieByteSource> bytes, const MovieDecoderOptions& options, std::string& error);

  const MovieInfo& Info() const override { return info_; }
  MovieStatus NextPicture(double& time, double& duration) override;
  bool DrawPicture(uint8_t* firstRow, ptrdiff_t stride, int width, int height) override;
  MovieStatus ReadSound(int16_t* stereo, size_t maxFrames, size_t& got) override;
  void DiscardSound() override;
  const std::string& LastError() const override { return error_; }
  const std::string& Damage() const override { return damage_; }

 private:
  // Damaged packets are skipped, but a stream that gives nothing but errors
  // for this many packets in a row has failed.
  static constexpr int kFailuresMax = 64;

  // One decoded stream with the packets read for it and not yet decoded.
  struct StreamSide {
    int index = -1;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    std::deque<AVPacket*> queue;
    size_t queuedBytes = 0;
    bool cutOff = false;   // no more packets will come (the file ended, or the other stream crowded it out)
    bool flushed = false;  // the decoder was told that input ended
    bool ended = false;    // the decoder gave its last output
    int failures = 0;      // packets in a row that gave an error
  };

  // 1 opened, 0 the file has no such stream, -1 it cannot be decoded (error says why).
  int OpenStream(StreamSide& side, AVMediaType type, std::string& error);
  // The next packet for side, reading the file as far as needed; null at its end.
  AVPacket* NextPacket(StreamSide& side);
  void Queue(StreamSide& side, AVPacket* packet);
  // Feeds side's decoder one packet (or the end of input). False when it has no more to give.
  bool FeedDecoder(StreamSide& side, const char* what);
  void Failed(const std::string& text);
  void Damaged(const std::string& what, const AVPacket* packet, const StreamSide& side);
  double Seconds(int64_t timestamp, AVRational timeBase) const;

  // Sound: decodes until something more can be delivered; false at the end.
  bool DecodeSound();
  bool Convert(const AVFrame* frame);
  bool FlushResampler();

  MovieDecoderOptions options_;
  MovieInfo info_;
  std::string error_;
  std::string damage_;
  bool failed_ = false;
  bool fileEnded_ = false;

  std::unique_ptr<MovieByteSource> bytes_;
  ByteCursor cursor_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVPacket* packet_ = nullptr;
  double origin_ = 0;  // the file's start time, seconds

  StreamSide picture_;
  AVFrame* frame_ = nullptr;
  bool haveFrame_ = false;
  double lastTime_ = 0, lastDuration_ = 0;
  double frameDuration_ = 0.04;  // from the stream's frame rate, for pictures that carry none
  SwsContext* scaler_ = nullptr;
  int scalerSpace_ = -1, scalerRange_ = -1;  // the colour details set on scaler_

  StreamSide sound_;
  AVFrame* soundFrame_ = nullptr;
  SwrContext* resampler_ = nullptr;
  int resamplerRate_ = 0, resamplerFormat_ = -1;
  AVChannelLayout resamplerLayout_{};
  std::vector<int16_t> pcm_;  // converted frames not yet delivered
  size_t pcmHead_ = 0;        // frames of pcm_ already delivered
  uint64_t produced_ = 0;     // frames delivered or waiting in pcm_, silence included
  uint64_t silence_ = 0;      // frames of silence to deliver before pcm_
  bool soundFlushed_ = false;
};

}  // namespace sce
