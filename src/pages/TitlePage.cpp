// The title page (page 1): the picture set's base picture and five buttons.
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "pages/PageButtons.h"
#include "shell/Engine.h"

namespace sce {

namespace {
constexpr int kEnterMs = 500;
constexpr int kButtonY = 430;
constexpr int kButtonX[] = {75, 205, 345, 480, 610};
}  // namespace

// Resets the state left by other pages before drawing: the recollection page will open on group 0,
// and $call_system no longer marks a replay.
void CEngine::BuildTitlePage() {
  SetSysVar("$sys_curskip", "0");
  SetSysVar("$sys_cgdeff", "0");
  SetSysVar("$sys_cgpage", "0");
  SetSysVar("$sys_cgtask", "-1");
  SetSysVar("$sys_kaisoupage", "0");
  SetScopeVar(0, "$call_system", "0");
  DropSceneSnapshot();
  // The letter selects the whole picture set: with $sys_simapan at 1 the base is tit_bbase.gfb and
  // the first button tit_b01.
  const char* letter = GetSysInt("$sys_simapan") == 1 ? "b" : "a";
  std::string prefix = std::string("./gfb/system/tit_") + letter;
  PlacePageBase(*this, (prefix + "base.gfb").c_str());

  const char* start = GetSysString("$sys_startfunction");
  // A missing start function yields "call()" instead of building a string from null.
  std::string startLine = std::string("call(") + (start ? start : "") + ")";
  const std::string stop = "StopSound(10,0)";
  // The order matches the button positions and ids 100 to 104, which is why the last entry passes
  // 104.
  const std::vector<std::string> lines[] = {
      {"SetPageConst(2)", stop, startLine},
      {stop, "SetPage(5,1)"},
      {stop, "SetPage(3,1)"},
      {stop, "CallOmakePage()"},
      {stop, "IsEndGame(104)"},
  };
  for (int i = 0; i < 5; ++i) {
    char stem[300];
    std::snprintf(stem, sizeof stem, "%s%02d", prefix.c_str(), i + 1);
    PageButton b{2, 1501 + 3 * i, 100 + i, stem, kButtonX[i], kButtonY, DRAW_MASK, true};
    AddPageButton(*this, b, lines[i]);
  }
  SetPageInputBase(*this, 100);
  StartTransition(kEnterMs, DRAW_ALPHA, nullptr, false);
}

}  // namespace sce
