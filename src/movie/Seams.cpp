// Do-nothing definition of the movie notification, until movie playback lands.
#include "shell/Engine.h"

namespace sce {

void CEngine::MovieFinishedNotification() {}

}  // namespace sce
