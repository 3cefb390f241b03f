// The sound manager: its table of channels, the alternative root, packs,
// fades in and out, and the per-frame update.
#include <gtest/gtest.h>

#include <set>

#include "SoundFixtures.h"
#include "SoundTestPlatform.h"
#include "resource/PackArchive.h"
#include "sound/DxSound.h"
#include "sound/SystemVoice.h"

namespace sce::test {
namespace {

// The frame count is rate * ms / 1000 in 32-bit arithmetic, so 100 ms at 44100 Hz gives 4410
// frames, and at that rate ms must stay under about 97 seconds or the product wraps.
std::vector<uint8_t> ToneWav(uint32_t ms, uint32_t rate = 44100) {
  WavLayout s;
  s.rate = rate;
  return MakeWav(s, Pcm(s, rate * ms / 1000, [=](uint32_t f, int) { return Sine(f, 441, rate, 0.5); }));
}

std::vector<uint8_t> ToneOgg(uint32_t ms, long rate = 44100) {
  return MakeOgg(2, rate, uint32_t(rate * ms / 1000),
                 [=](uint32_t f, int) { return Sine(f, 441, uint32_t(rate), 0.5); });
}

// The platform is declared before the manager because the manager is constructed from it and must
// be destroyed first. The constructor uses EXPECT because a fatal ASSERT cannot be used in a
// constructor.
struct Manager {
  SoundTestPlatform platform;
  CDxSoundEx sound{platform};
  Manager() { EXPECT_TRUE(sound.CreateDevice()); }
  // Time passes and the main loop's sound step runs.
  void Frame(uint32_t ms) {
    // Time moves before the update so that the update sees whatever ended or faded in the
    // interval. A test that needs the state in between calls Advance alone.
    platform.Advance(ms);
    sound.Update();
  }
};

TEST(DxSound, EntriesLeaveTheTableAtTheUpdateAfterTheyEnd) {
  GameDir dir;
  dir.Write("ogg/se/a.wav", ToneWav(100));
  Manager m;
  ASSERT_TRUE(m.sound.LoadAndPlay(8, "./ogg/se/a.wav", false, false));
  EXPECT_EQ(m.sound.IndexOfKey(8), 0);
  EXPECT_EQ(m.sound.GetChannelLength(8), 100);
  // 300 ms is well past the 100 ms sound, and without an Update the entry has stopped playing but
  // keeps its place in the table.
  m.platform.Advance(300);
  EXPECT_FALSE(m.sound.IsChannelPlaying(8));
  EXPECT_EQ(m.sound.Count(), 1) << "still listed until the update";
  m.sound.Update();
  EXPECT_EQ(m.sound.IndexOfKey(8), -1);
  EXPECT_EQ(m.sound.GetChannelLength(8), 0);
  EXPECT_FALSE(m.sound.StopChannel(8));
}

TEST(DxSound, LoadingOntoAKeyReplacesItsSoundAndFailuresAreSilent) {
  GameDir dir;
  dir.Write("ogg/a.ogg", ToneOgg(1000, 22050));
  dir.Write("ogg/b.wav", ToneWav(500));
  dir.Write("ogg/bad.ogg", RandomBytes(3000, 1));
  Manager m;
  ASSERT_TRUE(m.sound.Load(3, "./ogg/a.ogg", false));
  EXPECT_EQ(m.sound.GetChannelLength(3), 1000) << "one second at 22050 Hz";
  ASSERT_TRUE(m.sound.Load(3, "./ogg/b.wav", true));
  EXPECT_EQ(m.sound.Count(), 1);
  EXPECT_EQ(m.sound.GetChannelLength(3), 500);
  // The last path differs from an existing file only in the case of its extension, and it must
  // fail too. None of the failures may leave an entry under key 4.
  for (const char* path : {"./ogg/missing.ogg", "./ogg/bad.ogg", "./ogg/missing.wav", "./ogg/a.OGG"}) {
    EXPECT_FALSE(m.sound.Load(4, path, true)) << path;
  }
  EXPECT_EQ(m.sound.Count(), 1);
}

TEST(DxSound, AlternativeRootTakesPathsUnderOgg) {
  GameDir dir;
  Manager m;
  // With no oggl directory yet, the path comes back unchanged. The same manager must notice the
  // directory once the next line creates it, so neither construction nor an earlier lookup may fix
  // the answer.
  EXPECT_EQ(m.sound.ResolveSoundPath("./ogg/bgm/M_01.ogg"), "./ogg/bgm/M_01.ogg");
  dir.Write("oggl/bgm/M_01.ogg", ToneOgg(200));
  struct Case {
    const char* in;
    const char* out;
  };
  // An "l" goes in right after a leading "./ogg". The qsave row shows that the file itself need
  // not exist under oggl, the "./oggx" row that no slash has to follow the prefix, and the fourth
  // row that the "./" is required.
  const Case cases[] = {{"./ogg/bgm/M_01.ogg", "./oggl/bgm/M_01.ogg"},
                        {"./ogg/se/qsave.ogg", "./oggl/se/qsave.ogg"},
                        {"./oggx/a.ogg", "./ogglx/a.ogg"},
                        {"ogg/bgm/M_01.ogg", "ogg/bgm/M_01.ogg"},
                        {"./voice/a.ogg", "./voice/a.ogg"}};
  for (const Case& c : cases) EXPECT_EQ(m.sound.ResolveSoundPath(c.in), c.out) << c.in;
  EXPECT_TRUE(m.sound.Load(0, "./ogg/bgm/M_01.ogg", true)) << "found only under ./oggl";
}

TEST(DxSound, OggComesFromPacksButWavNever) {
  GameDir dir;
  CPackWriter pack;
  ASSERT_TRUE(pack.Add("a.ogg", ToneOgg(300)));
  ASSERT_TRUE(pack.Add("b.wav", ToneWav(300)));
  // The pack is a file standing where the directory ogg/se would be, so "./ogg/se/a.ogg" means
  // entry a.ogg inside it.
  dir.Write("ogg/se", pack.Build());
  Manager m;
  EXPECT_TRUE(m.sound.Load(8, "./ogg/se/a.ogg", true));
  EXPECT_EQ(m.sound.GetChannelLength(8), 300);
  EXPECT_FALSE(m.sound.Load(9, "./ogg/se/b.wav", true));
  EXPECT_FALSE(m.sound.Load(9, "./ogg/se/c.ogg", true));
}

TEST(DxSoundEx, FadeInRisesToTheVolumeAndReleasesItsTimer) {
  GameDir dir;
  dir.Write("ogg/bgm/a.ogg", ToneOgg(4000));
  Manager m;
  auto timer = m.sound.PlayFade(0, "./ogg/bgm/a.ogg", true, true, 8000, 2000);
  ASSERT_TRUE(timer);
  int32_t v = -1;
  m.sound.BufferAt(0)->GetVolume(&v);
  EXPECT_EQ(v, 0);
  timer->StartNow();
  m.Frame(1000);
  m.sound.BufferAt(0)->GetVolume(&v);
  // Half of the 2000 ms fade gives 8000 * 1000 / 2000 = 4000. The tolerance is there because
  // volumes pass through whole hundredths of a decibel and may read back a few units off.
  EXPECT_NEAR(v, 4000, 10);
  m.Frame(1000);
  m.sound.BufferAt(0)->GetVolume(&v);
  EXPECT_NEAR(v, 8000, 10);
  EXPECT_EQ(m.sound.FadeAt(0), nullptr) << "a finished fade-in lets go of its timer";
  EXPECT_TRUE(timer->IsReleased());
  EXPECT_TRUE(m.sound.IsChannelPlaying(0));
  EXPECT_TRUE(m.sound.IsLoopingAt(0));
}

TEST(DxSoundEx, FadeOutFreesTheKeyAtOnceAndEndsTheSound) {
  GameDir dir;
  dir.Write("ogg/bgm/a.ogg", ToneOgg(4000));
  dir.Write("ogg/bgm/b.ogg", ToneOgg(4000));
  Manager m;
  // A fade time of 0 creates no timer, so PlayFade returns null even though the sound plays.
  EXPECT_EQ(m.sound.PlayFade(0, "./ogg/bgm/a.ogg", true, true, 10000, 0), nullptr);
  auto out = m.sound.FadeOut(0, 1500);
  ASSERT_TRUE(out);
  out->StartNow();
  // The fading entry stays at index 0 but its key becomes -1, which lets the next sound take key 0
  // while the old one is still heard. Hence the count of 2 below.
  EXPECT_EQ(m.sound.KeyAt(0), -1);
  EXPECT_EQ(m.sound.IndexOfKey(0), -1);
  m.sound.PlayFade(0, "./ogg/bgm/b.ogg", true, true, 10000, 0);
  EXPECT_EQ(m.sound.Count(), 2);
  m.Frame(750);
  int32_t v = -1;
  m.sound.BufferAt(0)->GetVolume(&v);
  // 750 of 1500 ms leaves half of 10000.
  EXPECT_NEAR(v, 5000, 10);
  // Fading entries are out of reach of the group operations.
  m.sound.SetVolumeFrom(0, 100);
  m.sound.BufferAt(0)->GetVolume(&v);
  EXPECT_NEAR(v, 5000, 10);
  // 750 + 800 ms passes the 1500 ms end, so the faded entry is removed and the second sound moves
  // down from index 1 to index 0.
  m.Frame(800);
  EXPECT_EQ(m.sound.Count(), 1);
  EXPECT_EQ(m.sound.KeyAt(0), 0);
  EXPECT_TRUE(out->IsReleased());
  EXPECT_EQ(m.sound.FadeOut(5, 100), nullptr) << "no entry, no timer";
}

TEST(DxSoundEx, StoppingOrReplacingAFadingSoundReleasesItsFade) {
  GameDir dir;
  dir.Write("ogg/bgm/a.ogg", ToneOgg(3000));
  Manager m;
  auto in = m.sound.PlayFade(0, "./ogg/bgm/a.ogg", true, true, 10000, 2000);
  in->StartNow();
  m.Frame(500);
  auto out = m.sound.FadeOut(0, 1000);  // turns round halfway up
  ASSERT_TRUE(out);
  out->StartNow();
  EXPECT_TRUE(in->IsReleased());
  int32_t v = -1;
  m.sound.BufferAt(0)->GetVolume(&v);
  // Exact equality holds because no time has passed since StartNow. 500 of 2000 ms had brought the
  // volume to about 2500, and the fade-out must begin there, not at 10000, or the level would
  // jump.
  EXPECT_EQ(out->GetValue(), v) << "the fade-out starts from where the fade-in was";

  auto in2 = m.sound.PlayFade(7, "./ogg/bgm/a.ogg", true, false, 10000, 1000);
  in2->StartNow();
  m.Frame(100);
  m.sound.FadeOut(7, 0);  // stopped while fading in
  m.Frame(10);
  EXPECT_EQ(m.sound.IndexOfKey(7), -1);
  EXPECT_TRUE(in2->IsReleased());
  // Only 110 ms of the 1000 ms fade-out have run, so StopAll has to reach entries whose key is
  // already -1 and release their timers.
  m.sound.StopAll();
  EXPECT_EQ(m.sound.Count(), 0);
  EXPECT_TRUE(out->IsReleased());
}

TEST(DxSound, GroupOperationsTouchKeysFromTheFirstOn) {
  GameDir dir;
  dir.Write("ogg/se/a.wav", ToneWav(2000));
  Manager m;
  // Entries are appended in order, so keys 7, 8 and 12 sit at indexes 0, 1 and 2, which BufferAt
  // relies on below.
  for (int key : {7, 8, 12}) ASSERT_TRUE(m.sound.PlayFade(key, "./ogg/se/a.wav", true, true, 10000, 0) == nullptr);
  ASSERT_EQ(m.sound.Count(), 3);
  m.sound.SetVolumeFrom(8, 2500);
  int32_t v7 = 0, v8 = 0, v12 = 0;
  m.sound.BufferAt(0)->GetVolume(&v7);
  m.sound.BufferAt(1)->GetVolume(&v8);
  m.sound.BufferAt(2)->GetVolume(&v12);
  EXPECT_EQ(v7, 10000);
  EXPECT_EQ(v8, 2500);
  EXPECT_EQ(v12, 2500);
  m.sound.StopFrom(8);
  m.sound.Update();
  EXPECT_EQ(m.sound.Count(), 1);
  EXPECT_TRUE(m.sound.IsChannelPlaying(7));
}

TEST(SystemVoice, CharacterFollowsTheWeekdayAndSaturdayVaries) {
  struct Day {
    int y, m, d, weekday;
  };
  // 0 = Saturday ... 6 = Friday; January and February exercise the year shift.
  const Day days[] = {{2000, 1, 1, 0}, {2023, 1, 1, 1},   {2023, 3, 5, 1},   {2024, 2, 29, 5},
                      {2024, 3, 1, 6}, {1999, 12, 31, 6}, {2026, 12, 18, 6}, {2025, 2, 3, 2}};
  for (const Day& d : days) EXPECT_EQ(SystemVoiceWeekday(d.y, d.m, d.d), d.weekday) << d.y << "-" << d.m << "-" << d.d;

  // Weekdays 1 to 6 select characters 0 to 5, so Sunday gives c0 and Friday c5. Saturday, weekday
  // 0, has no character of its own.
  std::vector<std::string> chars = {"c0", "c1", "c2", "c3", "c4", "c5"}, game = {"g9", "g11"};
  // The third field is the day of the week counted from Sunday = 0, unlike the Saturday = 0
  // numbering of SystemVoiceWeekday.
  LocalTime januarySunday{2023, 1, 0, 1, 12, 0, 0, 0}, marchSunday{2023, 3, 0, 5, 12, 0, 0, 0};
  EXPECT_EQ(SystemVoicePath(chars, game, 0, januarySunday, 0), "./ogg/etc/c0_title.ogg");
  EXPECT_EQ(SystemVoicePath(chars, game, 0, marchSunday, 0), "./ogg/etc/c0_title.ogg");
  LocalTime friday{2026, 12, 5, 18, 12, 0, 0, 0};
  EXPECT_EQ(SystemVoicePath(chars, game, 9, friday, 0), "./ogg/etc/c5_g9.ogg");
  EXPECT_EQ(SystemVoicePath(chars, game, 11, friday, 0), "./ogg/etc/c5_g11.ogg");
  EXPECT_EQ(SystemVoicePath(chars, game, 6, friday, 0), "./ogg/etc/c5_kaisou.ogg");
  // An unhandled number gives an empty path, as does an empty character list.
  EXPECT_EQ(SystemVoicePath(chars, game, 12, friday, 0), "");
  EXPECT_EQ(SystemVoicePath({}, game, 0, friday, 0), "");
  LocalTime saturday{2000, 1, 6, 1, 12, 0, 0, 0};
  std::set<std::string> seen;
  // The day and the voice number stay fixed, so the paths in the set can differ only by character.
  // At most six are possible, and 100 ticks must reach at least four.
  for (uint32_t tick = 1000; tick < 1100; ++tick) seen.insert(SystemVoicePath(chars, game, 1, saturday, tick));
  EXPECT_GT(seen.size(), 3u) << "the tick count picks the character on Saturdays";
}

}  // namespace
}  // namespace sce::test
