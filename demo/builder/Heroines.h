#pragma once
// The six heroines of the sample game: their keys (file names, voice
// channels, sce.toml) and looks, and every picture made of them.
#include <array>
#include <cstdint>
#include <string>

#include "GameOutput.h"
#include "graphics/surface/Bmp.h"

namespace sce {
class FontService;
}

namespace sce::demo {

enum class HairStyle { Long, TwinTails, Short, Ponytail, Bob, Braid };

struct Heroine {
  const char* key;      // three letters: "./gfb/system/" + key + "_01.gfb", voices "…/key_NNN.ogg"
  const char* name;     // as the name plate shows it
  const char* english;  // for the pictures' lettering
  uint32_t hair, dress, accent;
  HairStyle style;
  double pitch;  // of her voice, for the speech synthesiser (0..99)
};

// In the order of the heroine table of sce.toml (CharSelect and SetMap
// arguments 1..6).
const std::array<Heroine, 6>& Heroines();

// Paints heroine h at scale s (1: the 300 x 500 standing picture) with the
// top-left of her design space at (dx, dy), over what img holds.
void PaintHeroine(CBmp& img, const Heroine& h, double s, double dx = 0, double dy = 0);

// Standing pictures in three sizes ("gfb/chara/ws_", "wm_", "wl_" + key;
// the first heroine as GEF, the others GFB), CharSelect buttons with four
// states, map icons with idle and reaction frames, the second title's
// heroine buttons and portraits.
void BuildHeroinePictures(GameOutput& out, FontService* fonts);

}  // namespace sce::demo
