// The headless binary on small fixture games, listened to through
// --audio-out: fades, overlapping music, volume changes that stop and restart
// the music, and a sound in a pack playing like the loose file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "SoundFixtures.h"
#include "resource/PackArchive.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::MakeOgg;
using test::ReadText;
using test::RunProgram;
using test::SceBinary;
using test::TempDir;
using test::WriteText;

// At this rate the fixtures' 441 Hz tone has a period of exactly 100 frames. RunAndListen checks
// that the WAV has the same rate, since Track converts milliseconds to frames with it.
constexpr int kRate = 44100;
constexpr double kLevel = 0.5;  // amplitude of the fixtures' tones

void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// A stereo tone on one channel only (0 left, 1 right), after leadMs of silence.
std::vector<uint8_t> Tone(int channel, double seconds, int leadMs = 0) {
  // The lead counts within the given length: 300 ms are 300 * 44100 / 1000 = 13230 silent frames,
  // so Tone(0, 6.0, 300) still lasts six seconds in all.
  uint32_t lead = uint32_t(leadMs) * kRate / 1000;
  return MakeOgg(2, kRate, uint32_t(seconds * kRate), [=](uint32_t f, int c) {
    return c == channel && f >= lead ? test::Sine(f, 441, kRate, kLevel) : 0.0;
  });
}

// The title commands run once, then the endless loop keeps the script busy until the run's time
// limit. Tests also use $n in their own loops as a delay before the next command. $sys_skip is set
// to 0 here so that fades are heard; SkippingDropsTheFadeIn turns it on again in its title text.
void MakeGame(const TempDir& dir, const std::string& title) {
  WriteText(dir / "game/system.sce",
            "SetSysParam($sys_scriptfolder,./sce);\nSetSysParam($sys_bgm,1);\nSetSysParam($sys_bgmvol,10000);\n"
            "SetSysParam($sys_eff,1);\nSetSysParam($sys_effvol,10000);\nSetSysParam($sys_skip,0);\n");
  WriteText(dir / "game/sce/start.sce", "$n = 0;\nTitle(){\n" + title + "while(1){ $n += 1; }\n}\n");
}

// Left and right channels of the 16-bit stereo WAV the run wrote.
struct Track {
  std::vector<int16_t> left, right;
  // Peak level of a channel over [ms, ms + 20), as a fraction of the fixtures' amplitude.
  double Level(const std::vector<int16_t>& ch, int ms) const {
    // The window is 882 frames, over eight periods of the tone, so its peak reaches the tone's
    // amplitude wherever the window starts. Near the end of the track it is cut short, and past
    // the end it is empty and the level is 0. ms must not be negative, because it is converted to
    // size_t.
    size_t from = size_t(ms) * kRate / 1000, to = std::min(ch.size(), from + kRate / 50);
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(ch[i])));
    return peak / (kLevel * 32767.0);
  }
  // First millisecond at which a channel passes half the fixtures' level, at or after fromMs.
  int Onset(const std::vector<int16_t>& ch, int fromMs = 0) const {
    // The threshold is 0.5 * 32767 * 0.02, about 328, or 2 percent of a full tone. In a fade-in
    // the onset is therefore found slightly after the music really starts. The result is rounded
    // down to a whole millisecond, and -1 means the channel stays below the threshold.
    for (size_t i = size_t(fromMs) * kRate / 1000; i < ch.size(); ++i)
      if (std::abs(int(ch[i])) > kLevel * 32767.0 * 0.02) return int(i * 1000 / kRate);
    return -1;
  }
};

// Runs the game in directory game for untilMs of virtual time and splits the recorded WAV into
// channels. The WAV and the variable dump are named after the game, so two games in one directory
// keep separate results. Input lines are passed on only when there are some.
Track RunAndListen(const TempDir& dir, int untilMs, const std::string& game = "game",
                   const std::string& input = "") {
  std::string wav = dir / (game + ".wav");
  std::vector<std::string> args{SceBinary(), "--headless", "--game", dir / game, "--until", std::to_string(untilMs),
                                "--audio-out", wav, "--dump-vars", dir / (game + ".vars")};
  if (!input.empty()) {
    WriteText(dir / "input.txt", input);
    args.insert(args.end(), {"--input", dir / "input.txt"});
  }
  auto r = RunProgram(args);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  std::string bytes = ReadText(wav);
  Track t;
  // ASSERT macros need a function returning void, so a missing header is reported by ADD_FAILURE
  // and an empty track. On such a track Onset gives -1 and Level gives 0.
  if (bytes.size() < 44) {
    ADD_FAILURE() << "no WAV written";
    return t;
  }
  EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
  uint16_t channels, bits;
  uint32_t rate, dataSize;
  // The fields are read at their fixed places in a 44-byte header, with the samples right behind
  // it. The size check on the data chunk confirms that nothing else follows.
  std::memcpy(&channels, bytes.data() + 22, 2);
  std::memcpy(&rate, bytes.data() + 24, 4);
  std::memcpy(&bits, bytes.data() + 34, 2);
  std::memcpy(&dataSize, bytes.data() + 40, 4);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(rate, uint32_t(kRate));
  EXPECT_EQ(dataSize, bytes.size() - 44);
  size_t frames = (bytes.size() - 44) / 4;
  // The output starts with the run: untilMs of virtual time, give or take the last step.
  EXPECT_NEAR(double(frames), double(untilMs) * kRate / 1000, kRate / 100.0);
  const auto* s = reinterpret_cast<const int16_t*>(bytes.data() + 44);
  for (size_t f = 0; f < frames; ++f) {
    t.left.push_back(s[2 * f]);
    t.right.push_back(s[2 * f + 1]);
  }
  return t;
}

TEST(SoundEndToEnd, PlayBgmFadesInFromSilenceOverTwoSeconds) {
  TempDir dir("snd_fadein");
  MakeGame(dir, "PlayBgm(./ogg/bgm/a.ogg, 2000);\n");
  WriteBytes(dir / "game/ogg/bgm/a.ogg", Tone(0, 5.0));
  // The onset lies about 40 ms into the fade, where a 2000 ms ramp passes 2 percent. At start +
  // 500 the true level is thus near 540 / 2000 = 0.27, and the 20 ms window adds up to 0.01, which
  // the tolerance of 0.04 covers.
  Track t = RunAndListen(dir, 3000);
  int start = t.Onset(t.left);
  ASSERT_GE(start, 0);
  ASSERT_LT(start, 200);
  // The level follows the fade's linear volume: a quarter, half, three quarters, then all of it.
  EXPECT_NEAR(t.Level(t.left, start + 500), 0.25, 0.04);
  EXPECT_NEAR(t.Level(t.left, start + 1000), 0.5, 0.04);
  EXPECT_NEAR(t.Level(t.left, start + 1500), 0.75, 0.04);
  EXPECT_NEAR(t.Level(t.left, start + 2050), 1.0, 0.03);
  EXPECT_NEAR(t.Level(t.left, start + 2700), 1.0, 0.03);
  // The right channel was encoded as silence, but Vorbis is lossy, so a small residue is allowed
  // instead of exact zero.
  EXPECT_LT(t.Level(t.right, 1000), 0.02);
}

// The player's M and -/+ keys change what is heard, not the game's settings.
TEST(SoundEndToEnd, MuteAndMasterVolumeKeysActOnTheMixOnly) {
  TempDir dir("snd_master");
  MakeGame(dir, "PlayBgm(./ogg/bgm/a.ogg, 0);\n");
  WriteBytes(dir / "game/ogg/bgm/a.ogg", Tone(0, 5.0));
  // The second M undoes the first. Codes 189 and 109 both step down and 187 and 107 both step up,
  // by a tenth each: 1.0 - 5 * 0.1 = 0.5, then 0.5 + 2 * 0.1 = 0.7.
  Track t = RunAndListen(dir, 3000, "game",
                         "at 500 key M\nat 1000 key M\n"
                         "at 1500 key 189\nat 1510 key 189\nat 1520 key 109\nat 1530 key 189\nat 1540 key 189\n"
                         "at 2000 key 187\nat 2010 key 107\n");
  EXPECT_NEAR(t.Level(t.left, 300), 1.0, 0.03);
  EXPECT_LT(t.Level(t.left, 700), 0.001);  // muted
  EXPECT_NEAR(t.Level(t.left, 1200), 1.0, 0.03);
  EXPECT_NEAR(t.Level(t.left, 1800), 0.5, 0.03);  // five steps down
  EXPECT_NEAR(t.Level(t.left, 2500), 0.7, 0.03);  // two steps up
  std::string vars = ReadText(dir / "game.vars");
  // The line breaks on both sides make this a match of the whole line, so a longer name or number
  // cannot satisfy it.
  EXPECT_NE(vars.find("\n$sys_bgmvol=10000\n"), std::string::npos) << "the game's own volume must stay";
}

TEST(SoundEndToEnd, StopBgmFadesTheOldMusicWhileTheNextPlays) {
  TempDir dir("snd_overlap");
  MakeGame(dir,
           "PlayBgm(./ogg/bgm/a.ogg, 0);\nwhile($n < 100){ $n += 1; }\nStopBgm(1500);\nPlayBgm(./ogg/bgm/b.ogg, 0);\n");
  // Each piece of music has a channel of its own, so the fading one and the new one can be
  // measured separately while they overlap.
  WriteBytes(dir / "game/ogg/bgm/a.ogg", Tone(0, 6.0));
  WriteBytes(dir / "game/ogg/bgm/b.ogg", Tone(1, 6.0));
  Track t = RunAndListen(dir, 3500);
  // StopBgm comes right before the second PlayBgm, so the onset of the new music also marks the
  // start of the old one's fade. Halfway through, 750 of 1500 ms, the old music should be at 0.5.
  int switchAt = t.Onset(t.right);
  ASSERT_GT(switchAt, 100);
  EXPECT_NEAR(t.Level(t.left, switchAt - 50), 1.0, 0.03) << "the first music at full level";
  EXPECT_NEAR(t.Level(t.right, switchAt + 20), 1.0, 0.03) << "the next starts at once, at full level";
  EXPECT_NEAR(t.Level(t.left, switchAt + 750), 0.5, 0.05) << "while the old one fades out";
  EXPECT_LT(t.Level(t.left, switchAt + 1550), 0.02) << "and is gone after 1.5 s";
  EXPECT_NEAR(t.Level(t.right, switchAt + 1550), 1.0, 0.03);
}

TEST(SoundEndToEnd, ChangeSoundVolStopsAndRestartsTheRememberedMusic) {
  TempDir dir("snd_vol");
  MakeGame(dir,
           "PlayBgm(./ogg/bgm/a.ogg, 0);\nwhile($n < 300){ $n += 1; }\nChangeSoundVol($sys_bgmvol, 0);\n"
           "while($n < 500){ $n += 1; }\nChangeSoundVol($sys_bgmvol, 5000);\n");
  // 300 ms of silence at the start: a restart from the beginning shows as a new gap.
  WriteBytes(dir / "game/ogg/bgm/a.ogg", Tone(0, 6.0, 300));
  Track t = RunAndListen(dir, 5000);
  int first = t.Onset(t.left);
  ASSERT_GT(first, 250);
  EXPECT_NEAR(t.Level(t.left, first + 50), 1.0, 0.03);
  // Silence from the switch-off...
  int off = first + 60;
  while (off < 5000 && t.Level(t.left, off) > 0.02) off += 5;
  // The search for silence gives up at 5000, so this also fails when the music never stops.
  ASSERT_LT(off, 4000);
  // The silent window reaches from off to off + 20, so the search for the restart begins behind
  // it.
  int again = t.Onset(t.left, off + 20);
  ASSERT_GT(again, off + 300) << "the music restarts from its beginning, silent lead included";
  EXPECT_NEAR(t.Level(t.left, again + 50), 0.5, 0.03) << "at the new volume";
  // The dump shows the state at the end of the run: music switched on, the last volume set, and
  // the path still remembered although the volume was 0 in between.
  std::string vars = ReadText(dir / "game.vars");
  EXPECT_NE(vars.find("\n$sys_bgm=1\n"), std::string::npos);
  EXPECT_NE(vars.find("\n$sys_bgmvol=5000\n"), std::string::npos);
  EXPECT_NE(vars.find("\n$save_sound00=./ogg/bgm/a.ogg\n"), std::string::npos);
}

TEST(SoundEndToEnd, ASoundInAPackPlaysLikeTheLooseFile) {
  TempDir dir("snd_pack");
  auto ogg = Tone(1, 1.0);
  for (const char* game : {"loose", "packed"}) {
    std::filesystem::create_directories(dir / game);
    WriteText(dir / (std::string(game) + "/system.sce"),
              "SetSysParam($sys_scriptfolder,./sce);\nSetSysParam($sys_eff,1);\nSetSysParam($sys_effvol,10000);\n");
    WriteText(dir / (std::string(game) + "/sce/start.sce"),
              "$n = 0;\nTitle(){\nPlaySound(8, ./ogg/se/s.ogg, 0, 0);\nwhile(1){ $n += 1; }\n}\n");
  }
  WriteBytes(dir / "loose/ogg/se/s.ogg", ogg);
  CPackWriter pack;
  ASSERT_TRUE(pack.Add("s.ogg", ogg));
  // The pack is a file standing where the loose game has the directory ogg/se. Both scripts can
  // therefore use the same path, ./ogg/se/s.ogg.
  WriteBytes(dir / "packed/ogg/se", pack.Build());
  Track loose = RunAndListen(dir, 1500, "loose");
  Track packed = RunAndListen(dir, 1500, "packed");
  // Two silent or missing recordings would also be equal, so a sound must be heard before the
  // samples are compared exactly.
  ASSERT_GE(loose.Onset(loose.right), 0);
  EXPECT_TRUE(loose.right == packed.right);
  EXPECT_TRUE(loose.left == packed.left);
}

TEST(SoundEndToEnd, SkippingDropsTheFadeIn) {
  TempDir dir("snd_skip");
  MakeGame(dir, "SetSysParam($sys_skip, 1);\nPlayBgm(./ogg/bgm/a.ogg, 2000);\n");
  WriteBytes(dir / "game/ogg/bgm/a.ogg", Tone(0, 3.0));
  Track t = RunAndListen(dir, 1000);
  int start = t.Onset(t.left);
  ASSERT_GE(start, 0);
  // With the 2000 ms fade still in effect, the level here would be only about 0.04.
  EXPECT_NEAR(t.Level(t.left, start + 20), 1.0, 0.03) << "full level at once";
}

TEST(SoundEndToEnd, LoopingSoundsAreRememberedUntilStoppedWithoutKeep) {
  TempDir dir("snd_remember");
  // Sounds 3 and 4 loop and differ only in how they are stopped: the third argument 1 keeps number
  // 3 remembered, while number 4 is forgotten. Number 12 plays once, and its tone is alone on the
  // right channel.
  MakeGame(dir,
           "PlaySound(3, ./ogg/se/a.ogg, 1, 0);\nPlaySound(4, ./ogg/se/a.ogg, 1, 0);\n"
           "PlaySound(12, ./ogg/se/b.ogg, 0, 0);\nStopSound(3, 0, 1);\nStopSound(4, 0);\n");
  WriteBytes(dir / "game/ogg/se/a.ogg", Tone(0, 2.0));
  WriteBytes(dir / "game/ogg/se/b.ogg", Tone(1, 0.5));
  Track t = RunAndListen(dir, 1500);
  std::string vars = ReadText(dir / "game.vars");
  EXPECT_NE(vars.find("\n$save_sound03=./ogg/se/a.ogg\n"), std::string::npos) << vars;
  EXPECT_EQ(vars.find("$save_sound04"), std::string::npos) << vars;
  EXPECT_EQ(vars.find("$save_sound12"), std::string::npos) << "a one-shot sound is not remembered";
  EXPECT_LT(t.Level(t.left, 300), 0.02) << "both looping sounds were stopped";
  int shot = t.Onset(t.right);
  ASSERT_GE(shot, 0);
  EXPECT_NEAR(t.Level(t.right, shot + 100), 1.0, 0.03);
  EXPECT_LT(t.Level(t.right, shot + 600), 0.02) << "the one-shot sound ended";
}

TEST(SoundEndToEnd, VoicesPlayOnTheChannelTheirNamePicks) {
  TempDir dir("snd_voice");
  // The script asks for BK_001 while the file is bk_001, so case must not matter. The key bk is
  // second in the list and selects channel 2, whose volume of 5000 out of 10000 gives 0.5. No key
  // matches zz, which leaves that voice to channel 7.
  MakeGame(dir,
           "SetSysParam($sys_voice, 1);\nSetSysParam($sys_vsw2, 1);\nSetSysParam($sys_voice2, 5000);\n"
           "SetSysParam($sys_vsw7, 0);\nSetSysParam($sys_voice7, 10000);\n"
           "PlayVoice(./ogg/voice/BK_001.ogg);\nPlayVoice(./ogg/voice/zz_001.ogg);\n");
  WriteText(
      dir / "game/sce.toml",
      "[voice]\nkeys = [\"ak\", \"bk\", \"ck\", \"dk\", \"ek\", \"fk\"]\n"
      "[system_voice]\ncharacters = [\"ak\", \"bk\", \"ck\", \"dk\", \"ek\", \"fk\"]\npurposes = [\"p9\", \"p11\"]\n");
  WriteBytes(dir / "game/ogg/voice/bk_001.ogg", Tone(0, 1.0));
  WriteBytes(dir / "game/ogg/voice/zz_001.ogg", Tone(1, 1.0));
  Track t = RunAndListen(dir, 800);
  int start = t.Onset(t.left);
  ASSERT_GE(start, 0) << "channel 2 plays (its key is in the name, whatever its case)";
  EXPECT_NEAR(t.Level(t.left, start + 100), 0.5, 0.03) << "at channel 2's volume";
  EXPECT_LT(t.Level(t.right, start + 100), 0.02) << "channel 7 is switched off";
}

TEST(SoundEndToEnd, TestSoundLoopsWithoutRememberingAndSystemVoicesUseChannelSeven) {
  TempDir dir("snd_test");
  MakeGame(dir,
           "SetSysParam($sys_voice, 1);\nSetSysParam($sys_vsw7, 1);\nSetSysParam($sys_voice7, 10000);\n"
           "TestSound($sys_effvol, ./ogg/se/a.ogg);\nPlaySystemVoice(9);\n");
  WriteText(
      dir / "game/sce.toml",
      "[voice]\nkeys = [\"ak\", \"bk\", \"ck\", \"dk\", \"ek\", \"fk\"]\n"
      "[system_voice]\ncharacters = [\"s0\", \"s1\", \"s2\", \"s3\", \"s4\", \"s5\"]\npurposes = [\"p9\", \"p11\"]\n");
  WriteBytes(dir / "game/ogg/se/a.ogg", Tone(0, 0.3));
  // Any of the six characters may be the one that speaks, so each gets a file for purpose 9. All
  // hold the same tone, which keeps the result independent of the choice.
  for (int c = 0; c < 6; ++c) WriteBytes(dir / ("game/ogg/etc/s" + std::to_string(c) + "_p9.ogg"), Tone(1, 0.5));
  Track t = RunAndListen(dir, 1500);
  int start = t.Onset(t.left);
  ASSERT_GE(start, 0);
  EXPECT_NEAR(t.Level(t.left, start + 1000), 1.0, 0.03) << "a 0.3 s sample still sounds: it loops";
  int voice = t.Onset(t.right);
  ASSERT_GE(voice, 0) << "one of the characters' voices for purpose 9";
  EXPECT_NEAR(t.Level(t.right, voice + 100), 1.0, 0.03);
  EXPECT_LT(t.Level(t.right, voice + 700), 0.02) << "played once";
  // No remembered sound of any number may appear, although the test sound is still looping when
  // the run ends.
  EXPECT_EQ(ReadText(dir / "game.vars").find("$save_sound"), std::string::npos);
}

}  // namespace
}  // namespace sce
