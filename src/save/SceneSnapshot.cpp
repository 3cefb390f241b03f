// The scene-start snapshot as the page framework sees it: whether one exists,
// and dropping it when the title comes back.
#include "shell/Engine.h"

namespace sce {

bool CEngine::SceneSnapshotExists() { return !save.snapshot[0].Entries().empty(); }

void CEngine::DropSceneSnapshot() {
  for (CVarList& scope : save.snapshot) scope.Clear();
}

}  // namespace sce
