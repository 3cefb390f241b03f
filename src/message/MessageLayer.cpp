#include "message/MessageLayer.h"

#include <cstring>

#include "shell/Engine.h"

namespace sce {

int LayerIdVar(CEngine& e, const char* name) {
  const char* v = e.GetSysString(name);
  return v && *v ? e.GetSysInt(name) : -1;
}

CLayer* FindMessageLayer(CEngine& e) {
  const int id = LayerIdVar(e, "$Print_id");
  return id >= 0 && e.gfx.screen ? e.gfx.screen->FindLayer(id) : nullptr;
}

}  // namespace sce
