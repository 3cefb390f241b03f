// The sound side of the FFmpeg movie decoder: decoded frames converted to
// 16-bit stereo at the mixer's rate, laid out on the movie's time line, so
// that frame n of what ReadSound delivers belongs at n / rate seconds.
#include <algorithm>
#include <cstring>

#include "platform/FfmpegMovieDecoder.h"

namespace sce {
namespace {

// A gap in the sound shorter than this is jitter in the timestamps; a longer
// one is filled with silence, at most kGapMax seconds (a damaged timestamp
// must not stall the movie).
constexpr double kGapMin = 0.02;
constexpr double kGapMax = 10.0;
constexpr int kRateMin = 1000, kRateMax = 384000;

}  // namespace

MovieStatus FfmpegMovieDecoder::ReadSound(int16_t* stereo, size_t maxFrames, size_t& got) {
  got = 0;
  if (sound_.index < 0) return MovieStatus::End;
  while (got < maxFrames) {
    if (silence_ > 0) {
      size_t n = size_t(std::min<uint64_t>(silence_, maxFrames - got));
      std::memset(stereo + 2 * got, 0, n * 4);
      silence_ -= n;
      got += n;
      continue;
    }
    size_t available = pcm_.size() / 2 - pcmHead_;
    if (available > 0) {
      size_t n = std::min(available, maxFrames - got);
      std::memcpy(stereo + 2 * got, pcm_.data() + 2 * pcmHead_, n * 4);
      pcmHead_ += n;
      got += n;
      continue;
    }
    pcm_.clear();
    pcmHead_ = 0;
    if (!DecodeSound()) break;
  }
  if (got > 0) return MovieStatus::Ok;
  return failed_ ? MovieStatus::Error : MovieStatus::End;
}

void FfmpegMovieDecoder::DiscardSound() {
  if (sound_.index < 0) return;
  for (AVPacket* p : sound_.queue) av_packet_free(&p);
  sound_.queue.clear();
  sound_.queuedBytes = 0;
  sound_.stream->discard = AVDISCARD_ALL;
  sound_.index = -1;
}

bool FfmpegMovieDecoder::DecodeSound() {
  for (;;) {
    if (failed_) return false;
    if (sound_.ended) return FlushResampler();
    int r = avcodec_receive_frame(sound_.codec, soundFrame_);
    if (r == 0) {
      sound_.failures = 0;
      bool converted = Convert(soundFrame_);
      av_frame_unref(soundFrame_);
      if (converted && (silence_ > 0 || !pcm_.empty())) return true;
      continue;
    }
    if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && sound_.flushed)) {
      sound_.ended = true;
      continue;
    }
    if (r != AVERROR(EAGAIN) && ++sound_.failures >= kFailuresMax) {
      Failed("cannot decode the sound (" + FfmpegErrorText(r) + ")");
      return false;
    }
    if (!FeedDecoder(sound_, "sound")) {
      if (failed_) return false;
      sound_.ended = true;
    }
  }
}

bool FfmpegMovieDecoder::Convert(const AVFrame* frame) {
  // A damaged header can claim any rate; building a converter for millions
  // of frames a second would take seconds, and no movie has such sound.
  if (frame->nb_samples <= 0 || frame->sample_rate < kRateMin || frame->sample_rate > kRateMax ||
      frame->ch_layout.nb_channels <= 0)
    return false;
  AVChannelLayout layout{};
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
  } else if (av_channel_layout_copy(&layout, &frame->ch_layout) < 0) {
    return false;
  }
  bool same = resampler_ && resamplerRate_ == frame->sample_rate && resamplerFormat_ == frame->format &&
              av_channel_layout_compare(&resamplerLayout_, &layout) == 0;
  if (!same) {
    // A stream may change its rate or layout midway; the converter follows.
    swr_free(&resampler_);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, options_.soundRate, &layout,
                            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
      swr_free(&resampler_);
      av_channel_layout_uninit(&layout);
      return false;
    }
    resamplerRate_ = frame->sample_rate;
    resamplerFormat_ = frame->format;
    av_channel_layout_uninit(&resamplerLayout_);
    av_channel_layout_copy(&resamplerLayout_, &layout);
  }
  av_channel_layout_uninit(&layout);

  int64_t stamp = frame->best_effort_timestamp;
  if (stamp != AV_NOPTS_VALUE) {
    double at = Seconds(stamp, sound_.stream->time_base) * options_.soundRate;
    double gap = at - double(produced_);
    // The first frame is placed exactly: that is where the sound meets the pictures.
    if (gap >= 1.0 && (produced_ == 0 || gap > kGapMin * options_.soundRate)) {
      uint64_t frames = uint64_t(std::min(gap, kGapMax * options_.soundRate));
      silence_ += frames;
      produced_ += frames;
    }
  }
  int room = swr_get_out_samples(resampler_, frame->nb_samples);
  if (room <= 0) return true;
  pcm_.resize(size_t(room) * 2);
  auto* out = reinterpret_cast<uint8_t*>(pcm_.data());
  int n = swr_convert(resampler_, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  pcm_.resize(size_t(std::max(n, 0)) * 2);
  produced_ += uint64_t(std::max(n, 0));
  return n >= 0;
}

bool FfmpegMovieDecoder::FlushResampler() {
  // What a resampler still holds when the stream ends, once.
  if (soundFlushed_ || !resampler_) return false;
  soundFlushed_ = true;
  int room = swr_get_out_samples(resampler_, 0);
  if (room <= 0) return false;
  pcm_.resize(size_t(room) * 2);
  auto* out = reinterpret_cast<uint8_t*>(pcm_.data());
  int n = swr_convert(resampler_, &out, room, nullptr, 0);
  pcm_.resize(size_t(std::max(n, 0)) * 2);
  produced_ += uint64_t(std::max(n, 0));
  return !pcm_.empty();
}

}  // namespace sce
