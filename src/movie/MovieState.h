#pragma once
// State the movie subsystem keeps inside the engine.

namespace sce {

class CMoviePlayer;

struct MovieState {
  // The movie being played, null otherwise; the window procedure hands it the
  // mouse while it plays.
  CMoviePlayer* current = nullptr;
};

}  // namespace sce
