#pragma once
// A movie's sound on the engine's mixer: a looping buffer that the movie's
// wait loop keeps filled a little ahead of the mixer's play cursor, and the
// clock the pictures follow (the sound actually played). What the mixer has
// played is cleared behind it, so a stalled loop (a question box over the
// movie) plays silence instead of old sound (for up to a turn of the ring),
// and the movie resumes where its sound stopped. Holds the loop knows of in
// advance pause the sound instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/audlib2/Mixer.h"

namespace sce {

class MovieDecoder;

class MovieSound {
 public:
  MovieSound() = default;
  ~MovieSound();
  MovieSound(const MovieSound&) = delete;
  MovieSound& operator=(const MovieSound&) = delete;

  // Fills the buffer ahead and starts it at volume (linear, 0..10000). False
  // when the mixer takes no buffer or the decoder fails at once.
  bool Start(audlib2::Mixer& mixer, int volume, MovieDecoder& decoder, uint32_t nowMs);
  // Takes note of what the mixer played since the last call and refills
  // what lies ahead. False when the decoder failed.
  bool Feed(MovieDecoder& decoder, uint32_t nowMs);
  // Seconds of the movie's sound played, smoothed between the mixer's
  // steps by the clock nowMs is read from.
  double Clock(uint32_t nowMs);
  // Holds the sound where it is (the clock with it) while the wait loop is
  // held up by something it knows of, such as the quit question.
  void Pause();
  void Resume(uint32_t nowMs);
  // Every frame of the movie's sound has been played.
  bool Finished() const { return ended_ && played_ >= written_; }
  void Stop();

 private:
  // Writes frames at the write position and moves it on.
  void Write(const int16_t* stereo, uint32_t frames);
  // Silences frames of the ring from frame on (wrapping).
  void Clear(uint32_t frame, uint32_t frames);
  // frames of stereo (null: silence) into the ring from frame on.
  bool Copy(uint32_t frame, uint32_t frames, const int16_t* stereo);
  bool Refill(MovieDecoder& decoder);

  std::unique_ptr<audlib2::MixerBuffer> buffer_;
  int rate_ = 44100;
  uint32_t ringFrames_ = 0;
  uint32_t leadFrames_ = 0;
  uint32_t writeAt_ = 0;   // ring frame where the next sound goes
  uint32_t playedAt_ = 0;  // ring frame the mixer had reached at the last look
  uint32_t gap_ = 0;       // silence between the cursor and writeAt_ after a stall, still to be played
  uint64_t written_ = 0;   // frames of the movie's sound written
  uint64_t played_ = 0;    // of those, frames the mixer played
  uint32_t lookedAtMs_ = 0;
  uint32_t changedAtMs_ = 0;  // when played_ last moved
  double lastClock_ = 0;
  bool ended_ = false;  // the decoder has no more
  bool paused_ = false;
  std::vector<int16_t> chunk_;
};

}  // namespace sce
