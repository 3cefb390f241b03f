// The engine's movie operations: the Movie command, the synchronous wait loop
// that plays one movie, and the movie window's share of the window messages.
#include <cstdio>

#include "movie/MoviePlayer.h"
#include "platform/TextCodec.h"
#include "resource/PathUtil.h"
#include "shell/Engine.h"

namespace sce {
namespace {
constexpr int kF4 = vk::kF1 + 3;
// A movie that ends this much before the length its file states was cut short.
constexpr double kShortBy = 0.5;
}  // namespace

void CEngine::MovieCommand(const char* path, int skippable) {
  SoundStopAll();
  // Movies are files of their own, never members of a pack.
  if (!path || !*path || NoteIfMissing(path, true)) return;
  PlayMovie(path, skippable);
}

int CEngine::PlayMovie(const std::string& path, int skippable) {
  CMoviePlayer player(platform, skippable);
  // Cleared however the loop is left, a quit from inside the message drain included.
  struct Current {
    MovieState& state;
    ~Current() { state.current = nullptr; }
  } current{movie};
  movie.current = &player;

  audlib2::Mixer* mixer = Sound().Device().GetDevice();
  std::string error;
  const std::string shown = SjisToUtf8(path);
  if (!player.Open(path, mixer ? mixer->Rate() : 44100, error)) {
    platform.Diag().Note("movie " + shown + ": " + error);
    return 0;
  }
  if (!player.Info().note.empty()) platform.Diag().Note("movie " + shown + ": " + player.Info().note);
  // The movie's sound is music: it follows the music's switch and volume.
  int volume = GetSysInt("$sys_bgm") != 0 ? GetSysInt("$sys_bgmvol") : 0;
  player.Start(mixer, volume);
  while (!player.ended) {
    PumpMessages();
    if (player.ended) break;
    player.Step();
    platform.WaitForEvent(player.RestMs());
  }
  double length = player.Info().duration;
  if (!player.Failure().empty()) {
    platform.Diag().Note("movie " + shown + ": " + player.Failure());
  } else if (!player.Damage().empty()) {
    platform.Diag().Note("movie " + shown + ": " + player.Damage() + ", passed over");
  } else if (!player.clicked && length > 0 && player.Position() + kShortBy < length) {
    char text[96];
    std::snprintf(text, sizeof text, "the file ends at %.1f s of %.1f s (cut short or damaged)", player.Position(),
                  length);
    platform.Diag().Note("movie " + shown + ": " + text);
  }
  movie.current = nullptr;
  // The game's picture comes back where the movie was.
  ScreenPaint();
  return 0;
}

bool CEngine::MovieWindowEvent(const Event& e) {
  if (!movie.current) return false;
  switch (e.type) {
    case Event::Type::LButtonUp:
      movie.current->OnLeftButtonUp();
      return true;
    case Event::Type::MouseMove:
    case Event::Type::LButtonDown:
    case Event::Type::RButtonUp:
    case Event::Type::MouseWheel:
      // The movie covers the client area: the game under it sees no pointer.
      return true;
    case Event::Type::KeyDown:
      // Keys would act on the game under the movie (quick save and load
      // questions, widget clicks); only the display-mode switch goes through.
      if (e.key != kF4) return true;
      break;
    default:
      break;  // closing, quitting, Alt+Enter, the headless dumps
  }
  // What goes on to the window procedure may hold the loop up (the quit
  // question, a failed display switch's warning): the movie waits for it.
  movie.current->Pause();
  return false;
}

}  // namespace sce
