// The pictures whose file differs between the two picture sets by an "s"
// before ".gfb" (the calendar and the event picture) follow $sys_simapan
// when the game page comes back.
#include <cstring>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kCalendarLayer = 1025;

bool EndsWithGfb(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".gfb") == 0; }

// The name in the form the picture set asks for; empty when it already has it.
std::string OtherForm(const std::string& name, bool alternative) {
  if (!EndsWithGfb(name)) return {};
  std::string stem = name.substr(0, name.size() - 4);
  bool hasS = !stem.empty() && stem.back() == 's';
  if (hasS && !alternative) return stem.substr(0, stem.size() - 1) + ".gfb";
  if (!hasS && alternative) return stem + "s.gfb";
  return {};
}

// The image field (the second) of a layer's save record "AddLayer(id,image,...)".
std::string WithImage(const std::string& record, const std::string& image) {
  size_t first = record.find(',');
  if (first == std::string::npos) return record;
  size_t second = record.find(',', first + 1);
  if (second == std::string::npos) second = record.find(')', first + 1);
  if (second == std::string::npos) return record;
  return record.substr(0, first + 1) + image + record.substr(second);
}

}  // namespace

void CEngine::ApplyModeImages() {
  bool alternative = GetSysInt("$sys_simapan") == 1;
  struct Picture {
    const char* state;
    const char* name;
    int layer;  // -1: read from layerVar
    const char* layerVar;
  };
  const Picture pictures[] = {{"$cal_state", "$cal_day", kCalendarLayer, nullptr},
                              {"$eve_state", "$eve_name", -1, "$eve_no"}};
  for (const Picture& p : pictures) {
    if (GetVarInt(p.state) != 1) continue;
    int layer = p.layerVar ? GetVarInt(p.layerVar) : p.layer;
    if (layer == -1) continue;
    const char* current = GetVarString(p.name);
    if (!current) continue;
    std::string name = OtherForm(current, alternative);
    if (name.empty()) continue;
    int x = 0, y = 0;
    if (gfx.screen) {
      if (CLayer* l = gfx.screen->FindLayer(layer)) {
        x = l->Placement().left;
        y = l->Placement().top;
      }
    }
    LoadLayer(layer, name.c_str(), x, y, 0, 0, nullptr, DRAW_MASK);
    if (const char* record = GetSaveVar("$save_layer", layer)) {
      std::string updated = WithImage(record, name);
      SetSaveVar("$save_layer", layer, updated.c_str());
    }
    SetVar(p.name, name.c_str());
  }
}

}  // namespace sce
