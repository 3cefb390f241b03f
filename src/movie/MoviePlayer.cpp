/*
 * Plays one opened movie in small steps driven by the caller's loop. Each step feeds the sound,
 * reads the clock and shows at most one picture that is due; the sound sets the time while it
 * plays, the platform's timer otherwise. Open must succeed before Start, then Step and RestMs
 * alternate until ended is set, by the movie running out or by a failure.
 */
#include "movie/MoviePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"

namespace sce {
namespace {

// When the loop falls behind, pictures whose time has passed are skipped
// without being drawn, but never more than this many in a row, so that a
// machine too slow for the movie still shows it moving.
constexpr int kSkipMax = 4;
// Upper limit of one wait, so that Step comes round often enough to keep the sound fed.
constexpr uint32_t kRestMaxMs = 10;

}  // namespace

CMoviePlayer::CMoviePlayer(Platform& platform, int skippable) : skippable(skippable), platform_(platform) {}

CMoviePlayer::~CMoviePlayer() = default;

// Largest centred rectangle with the picture's proportions. On a screen of 800 by 600, a 1600 by
// 900 picture gets the full width and a height of 450, with 75 rows free above and below.
Rect CMoviePlayer::PictureRect(int width, int height) {
  if (width <= 0 || height <= 0) return kScreenRect;
  int w = kScreenWidth, h = kScreenHeight;
  if (int64_t(width) * kScreenHeight >= int64_t(height) * kScreenWidth)
    h = std::max(1, int(std::lround(double(kScreenWidth) * height / width)));
  else
    w = std::max(1, int(std::lround(double(kScreenHeight) * width / height)));
  int left = (kScreenWidth - w) / 2, top = (kScreenHeight - h) / 2;
  return Rect{left, top, left + w, top + h};
}

bool CMoviePlayer::Open(const std::string& path, int soundRate, std::string& error) {
  MovieDecoderOptions options;
  options.soundRate = soundRate;
  decoder_ = OpenMovieDecoder(OpenMovieFile(platform_.Files(), path), options, error);
  if (!decoder_) return false;
  if (!frame_.Create(kScreenWidth, kScreenHeight)) {
    decoder_.reset();
    error = "out of memory";
    return false;
  }
  picture_ = PictureRect(decoder_->Info().width, decoder_->Info().height);
  return true;
}

void CMoviePlayer::Start(audlib2::Mixer* mixer, int volume) {
  uint32_t now = platform_.TimeGetTime();
  wallTick_ = now;
  // The movie covers the client area from the start; the bars stay black.
  platform_.Present(FrameView{frame_.Bits(), frame_.Width(), frame_.Height()}, kScreenRect, kScreenRect);
  if (mixer && decoder_->HasSound()) {
    sound_ = std::make_unique<MovieSound>();
    if (!sound_->Start(*mixer, volume, *decoder_, now)) {
      sound_.reset();
      if (!decoder_->LastError().empty()) return Fail(decoder_->LastError());
    }
  }
  // Reached also when the mixer could not start the sound but the decoder reports no error: the
  // movie then plays silent.
  if (!sound_) decoder_->DiscardSound();
  Step();
}

void CMoviePlayer::Fail(const std::string& why) {
  // The first reason is kept; later failures do not replace it.
  if (failure_.empty()) failure_ = why.empty() ? "the file failed" : why;
  ended = 1;
}

double CMoviePlayer::Clock(uint32_t nowMs) {
  if (sound_ && !sound_->Finished()) {
    // Each reading is stored with its tick, so the timer goes on from the last sound time without
    // a jump.
    wallBase_ = sound_->Clock(nowMs);
    wallTick_ = nowMs;
    return wallBase_;
  }
  // Without sound, or after it: the platform's clock, going on from where the sound left off.
  return wallBase_ + double(nowMs - wallTick_) / 1000.0;
}

void CMoviePlayer::Pause() {
  if (paused_ || ended) return;
  paused_ = true;
  pausedAt_ = platform_.TimeGetTime();
  if (sound_) sound_->Pause();
}

void CMoviePlayer::Step() {
  if (ended) return;
  uint32_t now = platform_.TimeGetTime();
  if (paused_) {
    paused_ = false;
    // Takes the pause out of the timer: with a tick of 1000, a pause at 5000 and a return at 8000,
    // the tick becomes 4000 and the clock still reads 4 s.
    wallTick_ += now - pausedAt_;
    if (sound_) sound_->Resume(now);
  }
  if (sound_ && !sound_->Feed(*decoder_, now)) return Fail(decoder_->LastError());
  double clock = Clock(now);
  position_ = std::max(position_, clock);
  ShowPicture(clock);
  if (ended) return;
  bool soundDone = !sound_ || sound_->Finished();
  // The last picture stays up for its own duration before the movie may end.
  bool picturesDone = picturesEnded_ && clock >= picturesEnd_;
  if (soundDone && picturesDone) ended = 1;
}

void CMoviePlayer::ShowPicture(double clock) {
  bool drawn = false;
  int skipped = 0;
  for (;;) {
    if (!pending_) {
      if (picturesEnded_) return;
      MovieStatus status = decoder_->NextPicture(pendingTime_, pendingDuration_);
      if (status == MovieStatus::Error) return Fail(decoder_->LastError());
      if (status == MovieStatus::End) {
        picturesEnded_ = true;
        return;
      }
      pending_ = true;
    }
    // One picture per step; the next one waits decoded for its time.
    if (drawn || pendingTime_ > clock) return;
    pending_ = false;
    picturesEnd_ = std::max(picturesEnd_, pendingTime_ + pendingDuration_);
    // With 40 ms pictures and the clock at 1.00 s, those due at 0.70, 0.74, 0.78 and 0.82 are
    // skipped, and the one at 0.86 is drawn though late.
    if (pendingTime_ + pendingDuration_ <= clock && skipped < kSkipMax) {
      ++skipped;
      continue;
    }
    uint8_t* first = frame_.Row(picture_.top) + size_t(picture_.left) * 4;
    // Negative because each lower row of the frame lies at a smaller address.
    ptrdiff_t stride = -ptrdiff_t(frame_.Width()) * 4;
    if (decoder_->DrawPicture(first, stride, picture_.Width(), picture_.Height()))
      platform_.Present(FrameView{frame_.Bits(), frame_.Width(), frame_.Height()}, kScreenRect, picture_);
    drawn = true;
  }
}

uint32_t CMoviePlayer::RestMs() {
  if (ended) return 0;
  if (!pending_) return kRestMaxMs;
  double until = (pendingTime_ - Clock(platform_.TimeGetTime())) * 1000.0;
  // Less than a millisecond is cut to 0, so the loop does not sleep past the picture's time.
  return until <= 0 ? 0 : std::min(kRestMaxMs, uint32_t(until));
}

}  // namespace sce
