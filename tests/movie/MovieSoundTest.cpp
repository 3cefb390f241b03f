// A movie's sound on the mixer, driven by hand: the clock is the sound
// played; a wait loop that stalls leaves silence behind, not the old contents
// of the ring, and the sound resumes where it stopped, so the pictures wait
// with it; a pause (the quit question) holds sound and clock exactly.
#include <gtest/gtest.h>

#include "movie/MovieSound.h"
#include "platform/MovieDecoder.h"
#include "sound/audlib2/Mixer.h"

namespace sce {
namespace {

constexpr int kRate = 44100;

// Sound only: frame n has the value n % 8000 + 1 on both channels, so every
// frame tells where in the movie it comes from.
class CountingSound : public MovieDecoder {
 public:
  explicit CountingSound(uint64_t frames) : frames_(frames) {}
  const MovieInfo& Info() const override { return info_; }
  MovieStatus NextPicture(double&, double&) override { return MovieStatus::End; }
  bool DrawPicture(uint8_t*, ptrdiff_t, int, int) override { return false; }
  MovieStatus ReadSound(int16_t* stereo, size_t maxFrames, size_t& got) override {
    got = size_t(std::min<uint64_t>(maxFrames, frames_ - next_));
    for (size_t i = 0; i < got; ++i) stereo[2 * i] = stereo[2 * i + 1] = int16_t((next_ + i) % 8000 + 1);
    next_ += got;
    return got > 0 ? MovieStatus::Ok : MovieStatus::End;
  }
  void DiscardSound() override {}
  const std::string& LastError() const override { return none_; }
  const std::string& Damage() const override { return none_; }

 private:
  MovieInfo info_;
  std::string none_;
  uint64_t frames_;
  uint64_t next_ = 0;
};

struct Rig {
  audlib2::Mixer mixer{kRate};
  CountingSound decoder{uint64_t(kRate) * 5};
  MovieSound sound;
  uint32_t now = 1000;
  std::vector<int16_t> out;

  // ms of output at the mixer, as a sink would pull it, feeding after each step when asked.
  void Play(int ms, bool feed) {
    for (int i = 0; i < ms; ++i) {
      std::vector<int16_t> block(2 * (kRate / 1000));
      mixer.RenderAudio(block.data(), block.size() / 2);
      out.insert(out.end(), block.begin(), block.end());
      ++now;
      if (feed) ASSERT_TRUE(sound.Feed(decoder, now));
    }
  }
};

TEST(MovieSound, TheClockIsTheSoundPlayedAndAStallLeavesSilenceThenResumesInPlace) {
  Rig rig;
  ASSERT_TRUE(rig.sound.Start(rig.mixer, 10000, rig.decoder, rig.now));
  rig.Play(500, true);
  EXPECT_NEAR(rig.sound.Clock(rig.now), 0.5, 0.002);
  // Every frame so far is the next one of the movie.
  for (size_t f = 0; f < rig.out.size() / 2; ++f) ASSERT_EQ(rig.out[2 * f], int16_t(f % 8000 + 1)) << f;

  // Half a second without a feed: what was queued plays, then silence.
  size_t stallStart = rig.out.size() / 2;
  rig.Play(500, false);
  size_t heard = 0;
  while (stallStart + heard < rig.out.size() / 2 && rig.out[2 * (stallStart + heard)] != 0) ++heard;
  EXPECT_GT(heard, size_t(kRate) / 10);
  EXPECT_LT(heard, size_t(kRate) / 2);
  for (size_t f = stallStart + heard; f < rig.out.size() / 2; ++f) ASSERT_EQ(rig.out[2 * f], 0) << f;

  // Fed again, the clock stands where the sound stopped and the sound goes on from there.
  ASSERT_TRUE(rig.sound.Feed(rig.decoder, rig.now));
  double clock = rig.sound.Clock(rig.now);
  EXPECT_NEAR(clock, double(stallStart + heard) / kRate, 0.002);
  size_t resumeFrom = rig.out.size() / 2;
  rig.Play(300, true);
  size_t first = resumeFrom;
  while (first < rig.out.size() / 2 && rig.out[2 * first] == 0) ++first;
  ASSERT_LT(first, rig.out.size() / 2);
  EXPECT_LT(first - resumeFrom, size_t(kRate) / 20);  // the restart gap
  EXPECT_EQ(rig.out[2 * first], int16_t((stallStart + heard) % 8000 + 1));
  EXPECT_GT(rig.sound.Clock(rig.now), clock);
}

TEST(MovieSound, APauseHoldsTheSoundAndTheClockAndResumesWithoutAGap) {
  Rig rig;
  ASSERT_TRUE(rig.sound.Start(rig.mixer, 10000, rig.decoder, rig.now));
  rig.Play(300, true);
  rig.sound.Pause();
  double clock = rig.sound.Clock(rig.now);
  size_t pauseStart = rig.out.size() / 2;
  rig.Play(3000, false);
  for (size_t f = pauseStart; f < rig.out.size() / 2; ++f) ASSERT_EQ(rig.out[2 * f], 0) << f;
  EXPECT_EQ(rig.sound.Clock(rig.now), clock);
  rig.sound.Resume(rig.now);
  size_t resumeFrom = rig.out.size() / 2;
  rig.Play(300, true);
  for (size_t f = 0; f < 300 * 44; ++f) ASSERT_EQ(rig.out[2 * (resumeFrom + f)], int16_t((pauseStart + f) % 8000 + 1));
  EXPECT_NEAR(rig.sound.Clock(rig.now), clock + 0.3, 0.002);
}

TEST(MovieSound, FinishesOnceTheLastFrameWasPlayed) {
  audlib2::Mixer mixer{kRate};
  CountingSound decoder{kRate / 2};
  MovieSound sound;
  uint32_t now = 0;
  ASSERT_TRUE(sound.Start(mixer, 10000, decoder, now));
  std::vector<int16_t> block(2 * 441);
  int steps = 0;
  while (!sound.Finished() && steps < 200) {
    mixer.RenderAudio(block.data(), 441);
    now += 10;
    ASSERT_TRUE(sound.Feed(decoder, now));
    ++steps;
  }
  EXPECT_EQ(steps, 50);
  EXPECT_NEAR(sound.Clock(now), 0.5, 1e-9);
}

}  // namespace
}  // namespace sce
