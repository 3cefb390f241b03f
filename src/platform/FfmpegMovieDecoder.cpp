// The movie decoder over FFmpeg: a demuxer that reads through our own byte
// source (never a file or URL of its own choosing), one picture and one sound
// stream, each with its queue of packets, so that either can be pulled ahead
// of the other. This file opens the movie and decodes pictures; the sound
// side is in FfmpegMovieSound.cpp.
#include "platform/FfmpegMovieDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sce {
namespace {

// The containers movies come in. Anything else a probe may take random bytes
// for (an image sequence, a playlist naming other files) is refused.
constexpr const char* kContainers = "mpeg,mpegts,mpegvideo,m4v,avi,asf,ogg,mov,matroska,webm";
// Packets one stream may hold while the other is searched for. A file that
// interleaves worse than this has the searched stream end there.
constexpr size_t kQueueBytesMax = size_t(64) << 20;
// A second limit beside the bytes, because thousands of tiny packets would stay far below the byte
// limit.
constexpr size_t kQueuePacketsMax = 4096;
// A picture time further than this past the last one is a damaged timestamp:
// waiting for it would freeze the movie.
constexpr double kJumpMax = 10.0;

// Demuxers that would open further files or URLs named inside the movie get nothing.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

std::string FfmpegErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg expects AVERROR_EOF at the end of input, not 0, so the two are mapped here. The position
// advances by the bytes really delivered, which keeps SEEK_CUR right after a short read.
int ByteCursor::Read(uint8_t* buffer, int size) {
  int64_t n = source->Read(buffer, size_t(std::max(size, 0)));
  if (n < 0) return AVERROR(EIO);
  if (n == 0) return AVERROR_EOF;
  position += n;
  return int(n);
}

// AVSEEK_SIZE is a question and moves nothing. A negative source size means unknown, and SEEK_END
// is then refused. The position changes only once the source has accepted the move: at 100,
// SEEK_CUR with -30 seeks to 70 and records 70.
int64_t ByteCursor::Seek(int64_t offset, int whence) {
  int64_t size = source->Size();
  if (whence & AVSEEK_SIZE) return size >= 0 ? size : AVERROR(ENOSYS);
  whence &= ~AVSEEK_FORCE;
  int64_t target = 0;
  if (whence == SEEK_SET) {
    target = offset;
  } else if (whence == SEEK_CUR) {
    target = position + offset;
  } else if (whence == SEEK_END && size >= 0) {
    target = size + offset;
  } else {
    return AVERROR(EINVAL);
  }
  if (target < 0 || !source->Seek(target)) return AVERROR(EIO);
  position = target;
  return target;
}

// The order matters: the format context still refers to io_, so it is closed first. The I/O buffer
// is released through io_->buffer because FFmpeg may have replaced the one allocated in Open. The
// byte source is a member and so outlives this body. The FFmpeg free functions used here accept
// null, which lets a half-finished Open end here too.
FfmpegMovieDecoder::~FfmpegMovieDecoder() {
  for (StreamSide* side : {&picture_, &sound_}) {
    for (AVPacket* p : side->queue) av_packet_free(&p);
    avcodec_free_context(&side->codec);
  }
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  av_frame_free(&soundFrame_);
  sws_freeContext(scaler_);
  swr_free(&resampler_);
  av_channel_layout_uninit(&resamplerLayout_);
  avformat_close_input(&format_);
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
}

bool FfmpegMovieDecoder::Open(std::unique_ptr<MovieByteSource> bytes, const MovieDecoderOptions& options,
                              std::string& error) {
  // FFmpeg's own chatter about damaged data would reach standard error even
  // without --verbose; what matters comes back through the errors here.
  av_log_set_level(AV_LOG_QUIET);
  options_ = options;
  if (options_.soundRate <= 0) options_.soundRate = 44100;
  bytes_ = std::move(bytes);
  cursor_.source = bytes_.get();
  constexpr int kIoBuffer = 1 << 16;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBuffer));
  if (buffer) {
    io_ = avio_alloc_context(
        buffer, kIoBuffer, 0, &cursor_,
        [](void* c, uint8_t* b, int n) { return static_cast<ByteCursor*>(c)->Read(b, n); }, nullptr,
        [](void* c, int64_t o, int w) { return static_cast<ByteCursor*>(c)->Seek(o, w); });
    // Without a context nothing else owns the buffer; once io_ exists, the destructor frees it.
    if (!io_) av_free(buffer);
  }
  // Left null when io_ is missing, so the single check below covers both failures.
  format_ = io_ ? avformat_alloc_context() : nullptr;
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  soundFrame_ = av_frame_alloc();
  if (!format_ || !packet_ || !frame_ || !soundFrame_) {
    error = "out of memory";
    return false;
  }
  format_->pb = io_;
  // Marks io_ as ours, so that avformat_close_input leaves it for the destructor.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // The format context frees this string itself, so it must be a copy from FFmpeg's allocator and
  // not the constant.
  format_->format_whitelist = av_strdup(kContainers);
  format_->io_open = RefuseNestedOpen;
  int r = avformat_open_input(&format_, nullptr, nullptr, nullptr);  // frees format_ on failure
  if (r < 0) {
    error = "not a movie file (" + FfmpegErrorText(r) + ")";
    return false;
  }
  r = avformat_find_stream_info(format_, nullptr);
  if (r < 0) {
    error = "cannot read the streams (" + FfmpegErrorText(r) + ")";
    return false;
  }
  info_.container = format_->iformat->name;
  // start_time counts in AV_TIME_BASE units, microseconds: 1400000 gives an origin of 1.4 s, which
  // Seconds subtracts so that the movie starts near zero.
  if (format_->start_time != AV_NOPTS_VALUE) origin_ = double(format_->start_time) / AV_TIME_BASE;
  if (format_->duration > 0) info_.duration = double(format_->duration) / AV_TIME_BASE;

  int picture = OpenStream(picture_, AVMEDIA_TYPE_VIDEO, error);
  if (picture < 0) return false;
  std::string soundError;
  int sound = OpenStream(sound_, AVMEDIA_TYPE_AUDIO, soundError);
  // Sound that cannot be decoded is only a note while there is a picture. With no picture stream,
  // the check below turns the same text into the error. A file with sound alone is accepted.
  if (sound < 0) info_.note = soundError + "; the movie plays without sound";
  if (picture == 0 && sound <= 0) {
    error = sound < 0 ? soundError : "no picture or sound in it";
    return false;
  }
  // Keeps the demuxer from returning packets nobody will decode. A sound stream that failed to
  // open still has index -1, so it is discarded here as well.
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (int(i) != picture_.index && int(i) != sound_.index) format_->streams[i]->discard = AVDISCARD_ALL;
  return true;
}

int FfmpegMovieDecoder::OpenStream(StreamSide& side, AVMediaType type, std::string& error) {
  const char* what = type == AVMEDIA_TYPE_VIDEO ? "picture" : "sound";
  const AVCodec* decoder = nullptr;
  int index = av_find_best_stream(format_, type, -1, -1, &decoder, 0);
  if (index == AVERROR_STREAM_NOT_FOUND) return 0;
  if (index < 0 || !decoder) {
    // This search only finds a codec name for the error message; the stream it finds is not
    // opened.
    AVStream* any = nullptr;
    for (unsigned i = 0; i < format_->nb_streams && !any; ++i)
      if (format_->streams[i]->codecpar->codec_type == type) any = format_->streams[i];
    const char* name = any ? avcodec_get_name(any->codecpar->codec_id) : "?";
    error = std::string("no decoder for the ") + what + " (" + name + ")";
    return -1;
  }
  AVStream* stream = format_->streams[index];
  side.codec = avcodec_alloc_context3(decoder);
  if (!side.codec || avcodec_parameters_to_context(side.codec, stream->codecpar) < 0) {
    error = "out of memory";
    return -1;
  }
  side.codec->pkt_timebase = stream->time_base;
  if (type == AVMEDIA_TYPE_VIDEO) {
    // Zero lets FFmpeg choose the number of threads; negative options are raised to it.
    side.codec->thread_count = std::max(0, options_.threads);
    side.codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  } else {
    side.codec->thread_count = 1;
  }
  int r = avcodec_open2(side.codec, decoder, nullptr);
  if (r < 0) {
    error = std::string("cannot decode the ") + what + " (" + decoder->name + ": " + FfmpegErrorText(r) + ")";
    return -1;
  }
  // Set only after the codec has opened. An index of -1 is how the rest of the class knows that a
  // side is absent, and a failed sound stream must keep it.
  side.index = index;
  side.stream = stream;
  if (type == AVMEDIA_TYPE_VIDEO) {
    int w = stream->codecpar->width, h = stream->codecpar->height;
    if (w <= 0 || h <= 0) {
      error = "the picture has no size";
      return -1;
    }
    AVRational aspect = av_guess_sample_aspect_ratio(format_, stream, nullptr);
    if (aspect.num > 0 && aspect.den > 0) {
      // Pixels need not be square: 720 stored columns with aspect 16:15 are shown 768 wide. Only
      // the reported width changes, and an aspect that would stretch it more than 16 times is
      // ignored.
      double shown = double(w) * aspect.num / aspect.den;
      if (shown >= 1 && shown <= 16 * double(w)) w = int(std::lround(shown));
    }
    info_.width = w;
    info_.height = h;
    info_.videoCodec = decoder->name;
    AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    // 25 frames a second inverts to 0.04 s. The clamp keeps an absurd header rate from giving
    // pictures that last almost no time or many seconds.
    if (rate.num > 0 && rate.den > 0) frameDuration_ = std::clamp(av_q2d(av_inv_q(rate)), 0.001, 1.0);
    // A header's frame count still tells the length when the file lost its end.
    if (stream->nb_frames > 0) info_.duration = std::max(info_.duration, double(stream->nb_frames) * frameDuration_);
  } else {
    info_.audioCodec = decoder->name;
  }
  return 1;
}

// With a time base of 1/90000 and an origin of 1.4 s, timestamp 180000 becomes 2.0 - 1.4 = 0.6 s.
// Both streams use the same origin, which keeps them in step.
double FfmpegMovieDecoder::Seconds(int64_t timestamp, AVRational timeBase) const {
  return double(timestamp) * av_q2d(timeBase) - origin_;
}

// The first failure keeps its text, since later ones tend to follow from it. The flag is never
// cleared here, and it stops both picture and sound.
void FfmpegMovieDecoder::Failed(const std::string& text) {
  if (!failed_) error_ = text;
  failed_ = true;
}

// Records the first damage only and does not stop decoding. The decoding timestamp stands in for a
// missing presentation one, and times before the start are shown as 0.0.
void FfmpegMovieDecoder::Damaged(const std::string& what, const AVPacket* packet, const StreamSide& side) {
  if (!damage_.empty()) return;
  damage_ = what;
  int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
  if (stamp != AV_NOPTS_VALUE) {
    char at[48];
    std::snprintf(at, sizeof at, " at %.1f s", std::max(0.0, Seconds(stamp, side.stream->time_base)));
    damage_ += at;
  }
}

void FfmpegMovieDecoder::Queue(StreamSide& side, AVPacket* packet) {
  side.queue.push_back(packet);
  side.queuedBytes += size_t(std::max(packet->size, 0));
}

// Both streams come from one reading position, so packets of the other stream met on the way are
// queued for it. If sound is wanted and the file yields picture, picture, sound, two packets join
// the picture queue before the sound packet is returned.
AVPacket* FfmpegMovieDecoder::NextPacket(StreamSide& side) {
  while (side.queue.empty()) {
    if (side.cutOff || fileEnded_ || failed_) return nullptr;
    int r = av_read_frame(format_, packet_);
    if (r == AVERROR_EOF || (r < 0 && avio_feof(io_) && !io_->error)) {
      // A file cut short ends where its data ends.
      fileEnded_ = true;
      return nullptr;
    }
    if (r < 0) {
      Failed("cannot read the file (" + FfmpegErrorText(r) + ")");
      return nullptr;
    }
    StreamSide* owner = packet_->stream_index == picture_.index ? &picture_
                        : packet_->stream_index == sound_.index ? &sound_
                                                                : nullptr;
    // A flushed decoder accepts no more input, so late packets for it are dropped rather than
    // piling up.
    if (!owner || owner->flushed) {
      av_packet_unref(packet_);
      continue;
    }
    AVPacket* p = av_packet_alloc();
    if (!p) {
      av_packet_unref(packet_);
      Failed("out of memory");
      return nullptr;
    }
    // Hands the data over without copying and leaves packet_ blank for the next read.
    av_packet_move_ref(p, packet_);
    if (p->flags & AV_PKT_FLAG_CORRUPT) Damaged("damaged data", p, *owner);
    Queue(*owner, p);
    // The other stream's queue has outgrown its limit while this one found nothing. Cutting this
    // side off makes the loop return null, and FeedDecoder then ends it.
    if (owner != &side && (owner->queuedBytes > kQueueBytesMax || owner->queue.size() > kQueuePacketsMax))
      side.cutOff = true;
  }
  AVPacket* p = side.queue.front();
  side.queue.pop_front();
  side.queuedBytes -= size_t(std::max(p->size, 0));
  return p;
}

bool FfmpegMovieDecoder::FeedDecoder(StreamSide& side, const char* what) {
  if (side.flushed || failed_) return false;
  AVPacket* p = NextPacket(side);
  if (!p) {
    if (failed_) return false;
    // A null packet starts draining: frames the decoder held back for reordering or threading
    // still come out. Returning true sends the caller back to collect them, and flushed ensures
    // this happens once.
    avcodec_send_packet(side.codec, nullptr);
    side.flushed = true;
    return true;
  }
  int r = avcodec_send_packet(side.codec, p);
  if (r < 0 && r != AVERROR(EAGAIN)) Damaged(std::string("damaged ") + what, p, side);
  av_packet_free(&p);
  // The count returns to zero only when a frame comes out, so scattered bad packets are survived.
  // Errors from receiving frames add to the same count.
  if (r < 0 && r != AVERROR(EAGAIN) && ++side.failures >= kFailuresMax) {
    Failed(std::string("cannot decode the ") + what + " (" + FfmpegErrorText(r) + ")");
    return false;
  }
  return true;
}

MovieStatus FfmpegMovieDecoder::NextPicture(double& time, double& duration) {
  // Cleared first, so that DrawPicture refuses to draw after an end or an error.
  haveFrame_ = false;
  if (picture_.index < 0 || picture_.ended) return failed_ ? MovieStatus::Error : MovieStatus::End;
  for (;;) {
    if (failed_) return MovieStatus::Error;
    int r = avcodec_receive_frame(picture_.codec, frame_);
    if (r == 0) break;
    if (r == AVERROR_EOF || (r == AVERROR(EAGAIN) && picture_.flushed)) {
      picture_.ended = true;
      return MovieStatus::End;
    }
    if (r != AVERROR(EAGAIN) && ++picture_.failures >= kFailuresMax) {
      Failed("cannot decode the picture (" + FfmpegErrorText(r) + ")");
      return MovieStatus::Error;
    }
    if (!FeedDecoder(picture_, "picture")) {
      if (failed_) return MovieStatus::Error;
      picture_.ended = true;
      return MovieStatus::End;
    }
  }
  picture_.failures = 0;
  haveFrame_ = true;
  AVRational base = picture_.stream->time_base;
  // Where this picture belongs if it follows the last one directly; 0 for the first picture.
  double expected = lastTime_ + lastDuration_;
  int64_t stamp = frame_->best_effort_timestamp;
  double t = stamp == AV_NOPTS_VALUE ? expected : Seconds(stamp, base);
  // After a picture at 4.00 s lasting 0.04 s, 4.04 is expected. A stamp of 20 s exceeds 4.04 + 10
  // and is replaced by 4.04, while one of 6 s is kept as a real pause.
  if (!std::isfinite(t) || t > expected + kJumpMax) t = expected;
  double d = frame_->pkt_duration > 0 ? double(frame_->pkt_duration) * av_q2d(base) : frameDuration_;
  // Durations over a second are distrusted too, because the next expected time is built on this
  // one.
  if (!std::isfinite(d) || d <= 0 || d > 1.0) d = frameDuration_;
  lastTime_ = t;
  lastDuration_ = d;
  time = t;
  duration = d;
  return MovieStatus::Ok;
}

bool FfmpegMovieDecoder::DrawPicture(uint8_t* firstRow, ptrdiff_t stride, int width, int height) {
  if (!haveFrame_ || !firstRow || width <= 0 || height <= 0) return false;
  auto source = AVPixelFormat(frame_->format);
  if (frame_->width <= 0 || frame_->height <= 0 || !sws_isSupportedInput(source)) return false;
  SwsContext* scaler = sws_getCachedContext(scaler_, frame_->width, frame_->height, source, width, height,
                                            AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler) return false;
  // The colour matrix and range the picture declares (HD pictures are
  // mostly BT.709); a new scaler starts from the defaults, so set them again.
  int space = frame_->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : int(frame_->colorspace);
  int fullRange = frame_->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
  if (scaler != scaler_ || space != scalerSpace_ || fullRange != scalerRange_) {
    const int* table = sws_getCoefficients(space);
    // The output is full-range RGB, hence the 1. The last three values are neutral brightness,
    // contrast and saturation, the latter two in 16.16 fixed point, where 1 << 16 means 1.0.
    sws_setColorspaceDetails(scaler, table, fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    scalerSpace_ = space;
    scalerRange_ = fullRange;
  }
  scaler_ = scaler;
  // BGRA keeps its channels together in one plane, so the other three entries stay empty.
  uint8_t* planes[4] = {firstRow, nullptr, nullptr, nullptr};
  int strides[4] = {int(stride), 0, 0, 0};
  return sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides) > 0;
}

std::unique_ptr<MovieDecoder> OpenMovieDecoder(std::unique_ptr<MovieByteSource> bytes,
                                               const MovieDecoderOptions& options, std::string& error) {
  if (!bytes) {
    error = "cannot open the file";
    return nullptr;
  }
  auto decoder = std::make_unique<FfmpegMovieDecoder>();
  // When Open fails, destroying the decoder releases whatever it had already set up, the byte
  // source included.
  if (!decoder->Open(std::move(bytes), options, error)) return nullptr;
  return decoder;
}

}  // namespace sce
