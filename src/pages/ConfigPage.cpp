// The configuration page (page 3): tabs, option groups that behave like radio
// buttons, the volume rows and the bottom buttons. Every click runs script
// lines, so each setting is also reachable from scripts.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/combine/DrawMode.h"
#include "input/Input.h"
#include "pages/PageButtons.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kFirstOptionId = 102, kFirstOptionLayer = 1507;
constexpr int kFirstVolumeId = 119;

std::string Format(const char* fmt, int a) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a);
  return buf;
}

std::string System(const std::string& name) { return "./gfb/system/" + name; }

// One option button: its picture stem, place and the line its click runs.
struct Option {
  const char* image;
  int x, y;
  std::string line;
};

// A radio group; `pressed` is the index of the button matching the current value.
struct Group {
  std::vector<Option> buttons;
  int pressed;
};

int TextSpeedButton(int wait) { return wait == 0 ? 3 : wait == 15 ? 2 : wait == 30 ? 1 : 0; }
int AutoSpeedButton(int ms) { return ms == 100 ? 2 : ms == 500 ? 1 : 0; }

// Shown pressed without running the click lines.
void ShowPressed(CInput* w) {
  if (!w) return;
  w->SetState(widget::kSelected);
  w->changed = 0;
}

void AddGroup(CEngine& e, const Group& g, int& id) {
  int first = id;
  int end = first + int(g.buttons.size());
  for (size_t i = 0; i < g.buttons.size(); ++i, ++id) {
    const Option& o = g.buttons[i];
    PageButton b{0, kFirstOptionLayer + 3 * (id - kFirstOptionId), id, System(o.image), o.x, o.y, DRAW_NORMAL, false};
    std::vector<std::string> lines{o.line};
    if (g.buttons.size() > 2)
      lines.push_back("SetBtnStatus(0," + std::to_string(id) + "," + std::to_string(first) + "," + std::to_string(end) +
                      ")");
    CInput* w = AddPageButton(e, b, lines);
    // In a pair the radio reset is a widget command to the neighbour.
    if (w && g.buttons.size() == 2) w->AddAction(2, 2, id == first ? first + 1 : first, 8);
    if (int(i) == g.pressed) ShowPressed(w);
  }
}

}  // namespace

void CEngine::BuildConfigPage() {
  SetSysVar("$conf_text", "0");
  SetSysVar("$conf_sima", "0");
  SetSysVar("$sys_simaold", std::to_string(GetSysInt("$sys_simapan")));
  PlacePageBase(*this, "./gfb/system/con_base.gfb");

  bool replay = GetScopeVar(0, "$call_system") == "1";
  bool fromTitle = !replay && PageBelow() == page::kTitle;
  bool fromGame = !replay && !fromTitle;
  int firstWidget = kFirstOptionId;
  if (!replay) {
    if (fromGame) {
      AddPageButton(*this, {0, 1501, 100, System("con_02"), 512, 96, DRAW_NORMAL, true}, {"SetPage(4,0)"});
      firstWidget = 100;
    } else {
      firstWidget = 101;
    }
    AddPageButton(*this, {0, 1504, 101, System("con_03"), 632, 96, DRAW_NORMAL, true}, {"SetPage(5,0)"});
    if (fromGame) SetSysVar("$sys_savepage", "3");
  }

  auto param = [](const char* name, int v) {
    return std::string("SetSysParam(") + name + "," + std::to_string(v) + ")";
  };
  int crt = GetSysInt("$sys_crt");
  std::vector<Group> groups = {
      {{{"con_05", 200, 183, "SetCRT(0)"}, {"con_06", 285, 183, "SetCRT(1)"}}, crt == 1 ? 1 : 0},
      {{{"con_07", 196, 215, param("$Print_wait", 60)},
        {"con_08", 248, 215, param("$Print_wait", 30)},
        {"con_09", 300, 215, param("$Print_wait", 15)},
        {"con_10", 352, 215, param("$Print_wait", 0)}},
       TextSpeedButton(GetSysInt("$Print_wait"))},
      {{{"con_11", 251, 246, param("$sys_dispeff", 1)}, {"con_12", 293, 246, param("$sys_dispeff", 0)}},
       GetSysInt("$sys_dispeff") == 1 ? 0 : 1},
      {{{"con_13", 251, 286, "SetAuto(1)"}, {"con_14", 293, 286, "SetAuto(0)"}}, GetSysInt("$sys_auto") == 1 ? 0 : 1},
      {{{"con_15", 224, 319, param("$sys_autospeed", 1500)},
        {"con_16", 276, 319, param("$sys_autospeed", 500)},
        {"con_17", 328, 319, param("$sys_autospeed", 100)}},
       AutoSpeedButton(GetSysInt("$sys_autospeed"))},
      {{{"con_18", 251, 351, param("$sys_skipmode", 1)}, {"con_19", 293, 351, param("$sys_skipmode", 0)}},
       GetSysInt("$sys_skipmode") == 1 ? 0 : 1},
  };
  if (GetSysInt("$sys_simapan_on") == 1) {
    groups.push_back({{{"con_20", 251, 415, param("$sys_simapan", 1)}, {"con_21", 293, 415, param("$sys_simapan", 0)}},
                      GetSysInt("$sys_simapan") == 1 ? 0 : 1});
  }
  int id = kFirstOptionId;
  for (const Group& g : groups) AddGroup(*this, g, id);

  // Volume rows: off, then a quarter of the full volume per step.
  static const char* const kSwitch[] = {"$sys_bgm",  "$sys_eff",  "$sys_vsw1", "$sys_vsw2", "$sys_vsw3",
                                        "$sys_vsw4", "$sys_vsw5", "$sys_vsw6", "$sys_vsw7"};
  static const char* const kVolume[] = {"$sys_bgmvol", "$sys_effvol", "$sys_voice1", "$sys_voice2", "$sys_voice3",
                                        "$sys_voice4", "$sys_voice5", "$sys_voice6", "$sys_voice7"};
  static const int kRowY[] = {168, 200, 280, 304, 328, 352, 376, 400, 424};
  static const int kColumnX[] = {605, 621, 637, 653, 669};
  int picture = 22;
  for (int row = 0; row < 9; ++row) {
    int first = kFirstVolumeId + 5 * row;
    int pressed = GetSysInt(kVolume[row]) / 2500;
    for (int g = 0; g < 5; ++g, ++picture) {
      int wid = first + g;
      std::string self = std::to_string(wid), range = std::to_string(first) + "," + std::to_string(first + 5);
      PageButton b{0,           kFirstOptionLayer + 3 * (wid - kFirstOptionId),
                   wid,         System(Format("con_%d", picture)),
                   kColumnX[g], kRowY[row],
                   DRAW_NORMAL, false};
      CInput* w = AddPageButton(*this, b,
                                {param(kSwitch[row], g == 0 ? 0 : 1),
                                 std::string("ChangeSoundVol(") + kVolume[row] + "," + std::to_string(2500 * g) + ")",
                                 "SetBtnStatus2(0," + self + "," + range + ")",
                                 "SetBtnStatus2(2,0," + self + "," + std::to_string(wid + 1) + ")"});
      if (g == pressed) ShowPressed(w);
    }
  }

  // Bottom left: the requests for the game page only when it was opened from
  // there; they return at once so that the game page carries them out.
  if (fromGame) {
    AddPageButton(*this, {0, 1700, 170, System("con_70"), 56, 496, DRAW_NORMAL, false},
                  {"SetSysParam($conf_back,1)", "ReturnPage()"});
    AddPageButton(*this, {0, 1703, 171, System("con_71"), 184, 496, DRAW_NORMAL, false},
                  {"SetSysParam($conf_text,1)", "ReturnPage()"});
  }
  // The font dialog is modal and the page stays: its button springs back.
  AddPageButton(*this, {0, 1706, 172, System("con_72"), 376, 496, DRAW_NORMAL, true}, {"FontChangeDialog()"});
  AddPageButton(*this, {0, 1709, 173, System("con_73"), 504, 496, DRAW_NORMAL, false}, {"SetPage(11,0)"});
  AddPageButton(*this, {0, 1712, 174, System("con_74"), 376, 552, DRAW_NORMAL, true}, {"ReturnPage()"});
  AddPageButton(*this, {0, 1715, 175, System("con_75"), 512, 552, DRAW_NORMAL, false}, {"IsTitleReturn(175)"});
  AddPageButton(*this, {0, 1718, 176, System("con_76"), 648, 552, DRAW_NORMAL, false}, {"IsEndGame(176)"});
  SetPageInputBase(*this, firstWidget);
}

// The explanation text: into the base picture, in the message font, red.
void CEngine::SetConfStr(const char* text) {
  constexpr uint32_t kRed = 175;  // a COLORREF: red 175
  DrawTextInLayer(1500, 24, 425, 521, 512, 17, 0, GetSysString("$Print_fontname"), text, kRed, false);
}

}  // namespace sce
