/*
 * Translates draw mode names into numbers and back through one table, where a name's position is
 * its number. The two free lookups report failure to the caller as -1 or null, while the engine's
 * lookup shows an error box and carries on with mode 0.
 */
#include "script/DrawModes.h"

#include "platform/TextCodec.h"
#include "script/ScriptMessages.h"
#include "shell/Engine.h"

namespace sce {

// Order matters: DRAW_ADD is mode 6 because six names precede it, so inserting or moving an entry
// renumbers those after it.
const std::array<const char*, kDrawModeCount> kDrawModeNames = {
    "DRAW_NONE",         "DRAW_NORMAL",   "DRAW_MASK",       "DRAW_MONOCHRO",   "DRAW_INVERT",      "DRAW_TRANS",
    "DRAW_ADD",          "DRAW_SUB",      "DRAW_MOZAIKU",    "DRAW_BLUR",       "DRAW_ZOOM",        "DRAW_ZOOMARGB",
    "DRAW_MOVE",         "DRAW_MOVEARGB", "DRAW_TEXT",       "DRAW_ANIME",      "DRAW_ANIMENORMAL", "DRAW_CLOCK",
    "DRAW_VLINE1",       "DRAW_HLINE1",   "DRAW_GRID",       "DRAW_SIZE",       "DRAW_ROTATE",      "DRAW_RASTER_W",
    "DRAW_RASTER_B",     "DRAW_ALPHA",    "DRAW_ADDALPHA",   "DRAW_SUBALPHA",   "DRAW_MBLUR",       "DRAW_RASTER_FADE",
    "DRAW_MOZAIKU_FADE", "DRAW_UTRANS",   "DRAW_UTRANS_ADD", "DRAW_UTRANS_SUB",
};

int FindDrawMode(std::string_view name) {
  for (int i = 0; i < kDrawModeCount; ++i)
    if (name == kDrawModeNames[size_t(i)]) return i;
  return -1;
}

const char* DrawModeName(int mode) {
  return mode >= 0 && mode < kDrawModeCount ? kDrawModeNames[size_t(mode)] : nullptr;
}

int CEngine::DrawModeFromName(const char* name) {
  int mode = name ? FindDrawMode(name) : -1;
  if (mode >= 0) return mode;
  platform.MessageBox(Utf8ToSjis(script_texts::kScriptSyntaxCaption), name ? name : "", MessageBoxKind::Error);
  // The caller gets the same 0 as for a valid DRAW_NONE; only the box tells them apart.
  return 0;
}

}  // namespace sce
