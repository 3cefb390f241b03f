#pragma once
// CMoviePlayer: one movie played over the whole client area. The wait loop
// (CEngine::PlayMovie) calls Step between message drains; each step keeps the
// sound ahead of the mixer and shows the picture that is due, until the movie
// has ended or was clicked away. The pictures follow the sound's clock (the
// virtual clock in headless runs, where the mixer runs on it); a movie without
// sound follows the platform's clock.
#include <cstdint>
#include <memory>
#include <string>

#include "common/Rect.h"
#include "graphics/surface/Bmp.h"
#include "movie/MovieSound.h"
#include "platform/MovieDecoder.h"

namespace sce {

class Platform;

class CMoviePlayer {
 public:
  CMoviePlayer(Platform& platform, int skippable);
  ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  // False, with error set, when path cannot be played. The sound is decoded
  // at soundRate, the mixer's rate.
  bool Open(const std::string& path, int soundRate, std::string& error);
  const MovieInfo& Info() const { return decoder_->Info(); }
  // Blanks the client area and starts the sound on mixer (null: silently),
  // at volume (linear, 0..10000).
  void Start(audlib2::Mixer* mixer, int volume);
  // One turn of the wait loop. Sets ended at the end of the movie, or when the
  // file fails (Failure says how).
  void Step();
  // How long the wait loop may rest before the next step.
  uint32_t RestMs();
  // The wait loop is about to be held up (a question box): the movie waits,
  // and goes on at the next step.
  void Pause();
  // The movie window's left click: ends a skippable movie.
  void OnLeftButtonUp() {
    if (!(skippable & 1)) return;
    ended = 1;
    clicked = true;
  }
  const std::string& Failure() const { return failure_; }
  const std::string& Damage() const { return decoder_->Damage(); }
  // The movie's time reached, seconds.
  double Position() const { return position_; }
  // Where the picture lies in the client area: the whole width or height,
  // the movie's shape kept, centred.
  static Rect PictureRect(int width, int height);

  int skippable = 0;  // bit 0: a left click ends the movie
  int ended = 0;
  bool clicked = false;  // ended by a click

 private:
  double Clock(uint32_t nowMs);
  void ShowPicture(double clock);
  void Fail(const std::string& why);

  Platform& platform_;
  std::unique_ptr<MovieDecoder> decoder_;
  std::unique_ptr<MovieSound> sound_;
  CBmp frame_;  // the client area during the movie
  Rect picture_;
  // The next picture, decoded and waiting for its time.
  bool pending_ = false;
  double pendingTime_ = 0, pendingDuration_ = 0;
  bool picturesEnded_ = false;
  double picturesEnd_ = 0;  // when the last picture shown stops being shown
  // The clock when there is no sound to follow: wallBase_ seconds at wallTick_.
  double wallBase_ = 0;
  uint32_t wallTick_ = 0;
  double position_ = 0;
  bool paused_ = false;
  uint32_t pausedAt_ = 0;
  std::string failure_;
};

}  // namespace sce
