#pragma once
// What the choices keep inside the engine: the game's table of the six
// heroines that CharSelect and SetMap show, read from sce.toml at start.
#include <string>
#include <vector>

namespace sce {

struct Heroine {
  std::string selectKey;        // CharSelect pictures "./gfb/system/" + key + "_NN.gfb"
  std::string mapKey;           // SetMap pictures "./gfb/system/" + key + "_aNN.gfb" / "_bNN.gfb"
  std::vector<int> idleMs;      // per frame of the idle animation (the a series)
  std::vector<int> reactionMs;  // per frame of the reaction (the b series)
};

struct ChoiceState {
  static constexpr int kHeroines = 6;
  std::vector<Heroine> heroines;  // six, or none when the game has no table
  std::string tableError;         // why there is no table, for the box of a choice that needs it
};

}  // namespace sce
