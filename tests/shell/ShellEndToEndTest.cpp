// The headless binary on a tiny fixture game: exit codes, determinism,
// screenshots, the log, the single-instance lock and bad arguments.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/PngFile.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using test::ReadText;
using test::RunProgram;
using test::SceBinary;
using test::TempDir;
using test::WriteText;

void MakeFixtureGame(const TempDir& dir) {
  WriteText(dir / "game/system.sce", "SetSysParam($sys_scriptfolder,./sce);\n");
  // One statement runs per main-loop iteration: the counter measures the run.
  WriteText(dir / "game/sce/start.sce", "$n = 0;\nTitle()\n{\nwhile(1)\n{\n$n = $n + 1;\n}\n}\n");
  WriteText(dir / "input.txt", "at 100 screenshot " + (dir / "shot.png") + "\nat 200 dumpvars " + (dir / "mid.txt") + "\n");
}

// The line where two texts part, for a readable failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
  start = start == std::string::npos ? 0 : start + 1;
  return "first difference at byte " + std::to_string(i) + ":\n  " + a.substr(start, a.find('\n', i) - start) +
         "\n  " + b.substr(start, b.find('\n', i) - start);
}

struct Outputs {
  std::string log, dump, mid;
  std::vector<uint32_t> shot;
};

Outputs RunFixture(const TempDir& dir, const std::string& tag) {
  // Each run starts from the game as shipped: the first start writes data files.
  std::filesystem::copy(dir / "game", dir / ("game_" + tag), std::filesystem::copy_options::recursive);
  auto r = RunProgram({SceBinary(), "--headless", "--game", dir / ("game_" + tag), "--until", "1000", "--input", dir / "input.txt",
                "--log", dir / (tag + ".log"), "--dump-vars", dir / (tag + ".vars")});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  Outputs o;
  o.log = ReadText(dir / (tag + ".log"));
  o.dump = ReadText(dir / (tag + ".vars"));
  o.mid = ReadText(dir / "mid.txt");
  int w = 0, h = 0;
  EXPECT_TRUE(ReadPngRgb(dir / "shot.png", o.shot, w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  return o;
}

TEST(ShellEndToEnd, HeadlessRunsAreRepeatable) {
  TempDir dir("shell_repeat");
  MakeFixtureGame(dir);
  Outputs a = RunFixture(dir, "a");
  Outputs b = RunFixture(dir, "b");
  EXPECT_TRUE(a.log == b.log) << FirstDifference(a.log, b.log);
  EXPECT_TRUE(a.dump == b.dump) << FirstDifference(a.dump, b.dump);
  EXPECT_TRUE(a.mid == b.mid) << FirstDifference(a.mid, b.mid);
  EXPECT_TRUE(a.shot == b.shot);
  // Both dumps have the two sections, in order.
  EXPECT_EQ(a.dump.find("[system]\n"), 0u) << a.dump;
  EXPECT_NE(a.dump.find("[scope0]\n"), std::string::npos) << a.dump;
  EXPECT_NE(a.dump.find("\n$n=333\n"), std::string::npos) << a.dump;
  EXPECT_NE(a.mid.find("\n$n=6"), std::string::npos) << a.mid;  // at 200 ms, two thirds of a hundred
  // Nothing was drawn by the fixture, so the window is black.
  EXPECT_EQ(std::count(a.shot.begin(), a.shot.end(), 0u), 800 * 600);
}

TEST(ShellEndToEnd, SecondInstanceIsRefusedAndTheFirstKeepsRunning) {
  TempDir dir("shell_lock");
  MakeFixtureGame(dir);
  pid_t first = test::Start({SceBinary(), "--headless", "--game", dir / "game", "--trace", dir / "first.trace"});
  // Statements run only after the lock is taken: wait for the first trace line.
  for (int i = 0; i < 400 && ReadText(dir / "first.trace").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_FALSE(ReadText(dir / "first.trace").empty()) << "the first instance did not start";
  auto second = RunProgram({SceBinary(), "--headless", "--game", dir / "game", "--log", dir / "second.log", "--until", "0"});
  EXPECT_EQ(second.exitCode, 5);
  EXPECT_EQ(second.stderrText, "sce: already running: " + (dir / "game") +
                                   " is played by another sce (ゲームは既に起動しています。)\n");
  EXPECT_EQ(ReadText(dir / "second.log"), "box\tError\tゲームは既に起動しています。\tok\n");
  EXPECT_EQ(kill(first, 0), 0) << "the first instance must be undisturbed";
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  // Once the first is gone, the lock is free again.
  auto third = RunProgram({SceBinary(), "--headless", "--game", dir / "game", "--log", dir / "third.log", "--until", "10"});
  EXPECT_EQ(third.exitCode, 0);
  EXPECT_EQ(ReadText(dir / "third.log").find("already"), std::string::npos);
}

TEST(ShellEndToEnd, BadArgumentsGiveOneLineAndExitCode2) {
  TempDir dir("shell_args");
  MakeFixtureGame(dir);
  WriteText(dir / "bad_input.txt", "at 10 click 1 1\nat 20 fly 3 4\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"},
      {"--game", dir / "missing"},
      {"--until", "100"},  // needs --headless
      {"--headless", "--step-ms", "0"},
      {"--headless", "--until", "soon"},
      {"--headless", "--game", dir / "game", "--input", dir / "bad_input.txt"},
      {"--headless", "--game", dir / "game", "--audio-out", dir / "missing/dir/out.wav"},
      {"--headless", dir / "game", "--game", dir / "game"},  // the folder twice
      {"--headless", dir / "missing"},
  };
  for (const auto& extra : cases) {
    std::vector<std::string> args{SceBinary()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunProgram(args);
    EXPECT_EQ(r.exitCode, 2) << extra[0];
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
  }
  auto bad = RunProgram({SceBinary(), "--headless", "--game", dir / "game", "--input", dir / "bad_input.txt"});
  EXPECT_NE(bad.stderrText.find("bad_input.txt:2: unknown event 'FLY'"), std::string::npos) << bad.stderrText;
  EXPECT_EQ(RunProgram({SceBinary(), "--help"}).exitCode, 0);
  EXPECT_EQ(RunProgram({SceBinary(), "--version"}).exitCode, 0);
}

// The ways a start can fail before the game runs: each one line on standard
// error, English with the system's message beside it, and its own exit code.
TEST(ShellEndToEnd, FailedStartsSayWhyInOneLineWithTheirOwnExitCode) {
  TempDir dir("shell_first_contact");
  MakeFixtureGame(dir);
  std::filesystem::create_directories(dir / "pictures");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string line;
  } cases[] = {
      {{SceBinary(), "--headless", "--game", dir / "pictures", "--until", "10"},
       3,
       "sce: not a game folder: " + (dir / "pictures") +
           " has no system.sce and no script folder (スクリプトファイルが開けませんでした。)\n"},
      // No X, no Wayland: the off-screen driver SDL would fall back to shows nothing.
      {{"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", SceBinary(), "--game",
        dir / "game"},
       4,
       "use --headless to run without a window (画面を開けません。)\n"},
  };
  for (const auto& c : cases) {
    auto r = RunProgram(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_TRUE(r.stderrText.ends_with(c.line)) << r.stderrText;
    EXPECT_EQ(r.stderrText.rfind("sce: ", 0), 0u) << r.stderrText;
  }
}

// The folder as a plain argument, and a --scale larger than the screen
// (the off-screen display is 1024 x 768) says what it used instead.
TEST(ShellEndToEnd, GameDirAsArgumentAndAScaleThatDoesNotFit) {
  TempDir dir("shell_positional");
  MakeFixtureGame(dir);
  auto plain = RunProgram({SceBinary(), "--headless", dir / "game", "--until", "10", "--dump-vars", dir / "v.txt"});
  EXPECT_EQ(plain.exitCode, 0) << plain.stderrText;
  EXPECT_NE(ReadText(dir / "v.txt").find("$n="), std::string::npos);
  auto scaled = RunProgram({"/usr/bin/env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "/usr/bin/timeout",
                            "-s", "TERM", "2", SceBinary(), dir / "game", "--scale", "3"});
  EXPECT_EQ(scaled.exitCode, 124) << scaled.stderrText;
  EXPECT_EQ(scaled.stderrText, "sce: --scale 3 does not fit the screen (1024 x 768 usable); using --scale 1\n");
}

// The player's settings file: its scale, audio buffer and self-voicing are used when the
// command line says nothing, the command line wins, and a bad value is named
// in one line while the rest still applies.
TEST(ShellEndToEnd, PlayerSettingsApplyUnlessTheCommandLineSaysOtherwise) {
  TempDir dir("shell_settings");
  MakeFixtureGame(dir);
  auto run = [&](const std::string& settings, const std::vector<std::string>& extra) {
    WriteText(dir / "config/sce/settings.toml", settings);
    std::vector<std::string> args{"/usr/bin/env",
                                  "XDG_CONFIG_HOME=" + (dir / "config"),
                                  "SDL_VIDEODRIVER=offscreen",
                                  "SDL_AUDIODRIVER=dummy",
                                  "/usr/bin/timeout",
                                  "-s",
                                  "TERM",
                                  "2",
                                  SceBinary(),
                                  dir / "game"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args);
  };
  const std::string tooLarge = "sce: --scale 3 does not fit the screen (1024 x 768 usable); using --scale 1\n";
  auto fromFile = run("scale = 3\n[audio]\nbuffer = 2048\n", {"--verbose"});
  EXPECT_NE(fromFile.stderrText.find(tooLarge), std::string::npos) << fromFile.stderrText;
  EXPECT_NE(fromFile.stderrText.find(", 2048 frames per buffer"), std::string::npos) << fromFile.stderrText;
  auto overridden = run("scale = 3\n", {"--scale", "1"});
  EXPECT_EQ(overridden.stderrText, "");
  auto bad = run("scale = \"big\"\n[audio]\nbuffer = 2048\n", {"--verbose"});
  EXPECT_NE(bad.stderrText.find("sce: " + (dir / "config/sce/settings.toml") +
                                ": 'scale' must be a whole number from 0 to 8; left at its default\n"),
            std::string::npos)
      << bad.stderrText;
  EXPECT_EQ(bad.stderrText.find("does not fit"), std::string::npos);
  EXPECT_NE(bad.stderrText.find(", 2048 frames per buffer"), std::string::npos) << bad.stderrText;
  auto voicing = run("[accessibility]\nself_voicing = true\n", {"--verbose"});
  EXPECT_NE(voicing.stderrText.find("self-voicing on"), std::string::npos) << voicing.stderrText;
  auto badVoicing = run("[accessibility]\nself_voicing = \"yes\"\n", {"--verbose"});
  EXPECT_NE(badVoicing.stderrText.find(": 'accessibility.self_voicing' must be true or false; left at its default\n"),
            std::string::npos)
      << badVoicing.stderrText;
  EXPECT_EQ(badVoicing.stderrText.find("self-voicing on"), std::string::npos);
  auto broken = run("scale = = 3\n", {});
  EXPECT_EQ(broken.exitCode, 124) << "a broken settings file must not stop the game: " << broken.stderrText;
  EXPECT_EQ(std::count(broken.stderrText.begin(), broken.stderrText.end(), '\n'), 1) << broken.stderrText;
}

// A machine without a sound card: one line of ours, none of the sound
// library's, and the game plays on (it ends here through SIGTERM).
TEST(ShellEndToEnd, NoAudioDeviceIsOneLineAndTheGameRunsSilent) {
  TempDir dir("shell_no_audio");
  MakeFixtureGame(dir);
  // An empty ALSA configuration has no "default" device, as on a machine without a card.
  WriteText(dir / "alsa.conf", "\n");
  auto r = RunProgram({"/usr/bin/env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=alsa",
                       "ALSA_CONFIG_PATH=" + (dir / "alsa.conf"), "/usr/bin/timeout", "-s", "TERM", "3", SceBinary(),
                       "--game", dir / "game", "--dump-vars", dir / "vars.txt"});
  EXPECT_EQ(r.exitCode, 124) << "the game should have run until the signal: " << r.stderrText;
  EXPECT_EQ(r.stderrText, "sce: no audio device, running silent\n");
  // Ended by the signal as by any quit: the variables were written.
  EXPECT_NE(ReadText(dir / "vars.txt").find("[scope0]"), std::string::npos);
}

}  // namespace
}  // namespace sce
