// The game's heroine table for the picture and map choices, from sce.toml.
#include <string>

#include "resource/GameConfig.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr const char* kTableKey = "heroine";

// The frame times of one animation; an error text naming the key, or "".
std::string ReadFrameTimes(GameConfig& config, const std::string& key, std::vector<int>& out) {
  auto times = config.Ints(key);
  if (!times) return config.Error();
  out.clear();
  for (int64_t ms : *times) {
    if (ms <= 0 || ms > 60000) break;
    out.push_back(static_cast<int>(ms));
  }
  if (out.size() != times->size() || out.empty() || out.size() > 99)
    return "sce.toml: key '" + key + "' must be an array of 1 to 99 frame times of 1 to 60000 ms";
  return "";
}

}  // namespace

void CEngine::LoadChoiceTables() {
  ChoiceState& c = msg.choice;
  c.heroines.clear();
  c.tableError = "sce.toml: missing key '" + std::string(kTableKey) + "'";
  if (!platform.Files().Exists("sce.toml")) return;
  GameConfig config;
  if (!config.Load(platform.Files(), "sce.toml")) {
    c.tableError = config.Error();
    return;  // the sound tables report a file that does not parse
  }
  // A game without picture or map choices needs no table; one that has a
  // table gets it checked now, so a mistake shows at the start of the game.
  if (!config.Has(kTableKey)) return;
  std::vector<Heroine> heroines;
  std::string error;
  const std::string countError = "sce.toml: key '" + std::string(kTableKey) + "' must be an array of " +
                                 std::to_string(ChoiceState::kHeroines) + " tables";
  auto Entry = [](int k) { return std::string(kTableKey) + "[" + std::to_string(k) + "]"; };
  for (int k = 0; k < ChoiceState::kHeroines; ++k) {
    const std::string at = Entry(k);
    if (!config.Has(at)) {
      error = countError;
      break;
    }
    Heroine h;
    auto selectKey = config.String(at + ".select_key");
    auto mapKey = selectKey ? config.String(at + ".map_key") : std::nullopt;
    if (!mapKey) {
      error = config.Error();
      break;
    }
    h.selectKey = *selectKey;
    h.mapKey = *mapKey;
    error = ReadFrameTimes(config, at + ".map_idle_ms", h.idleMs);
    if (error.empty()) error = ReadFrameTimes(config, at + ".map_reaction_ms", h.reactionMs);
    if (!error.empty()) break;
    heroines.push_back(std::move(h));
  }
  if (error.empty() && config.Has(Entry(ChoiceState::kHeroines))) error = countError;
  if (!error.empty()) {
    c.tableError = error;
    ShowError("Error", error);
    return;
  }
  c.heroines = std::move(heroines);
  c.tableError.clear();
}

}  // namespace sce
