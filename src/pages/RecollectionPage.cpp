// Scene recollection (page 8): the story scenes already seen, six groups of
// up to twelve, each replayed from its function with $call_system set. A
// scene is seen once its function has been called; the flag lasts in the
// system table.
#include <cctype>
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "input/Input.h"
#include "input/WidgetCommands.h"
#include "pages/PageButtons.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// Group buttons take ids from 102 and scene slots from 111, with the three navigation buttons on
// 108 to 110 between them. A slot owns five layers, so slot 2 starts at layer 1534 + 5 * 2 = 1544.
// Changing one base means checking that the ranges still do not overlap.
constexpr int kFirstGroupId = 102;
constexpr int kFirstSceneId = 111;
constexpr int kFirstSceneLayer = 1534;
constexpr int kLayersPerSlot = 5;
constexpr size_t kPrefixLength = 8;
constexpr int kGroupX[] = {50, 160, 50, 160, 50, 160};
constexpr int kGroupY[] = {88, 88, 208, 208, 328, 328};

// Compares the first eight characters without regard to case. A name or prefix shorter than that
// does not match.
bool SamePrefix(const std::string& name, const std::string& prefix) {
  if (name.size() < kPrefixLength || prefix.size() < kPrefixLength) return false;
  for (size_t i = 0; i < kPrefixLength; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string Stem(const char* format, int number) {
  char stem[64];
  std::snprintf(stem, sizeof stem, format, number);
  return stem;
}

}  // namespace

// Turns a called function's name into its seen flag: the index of the matching prefix in two
// digits, then the rest of the name. With the prefix at index 1 and "03" after it, the flag is
// "$k0103". SceneFunctionOf reverses this, so the two formats must change together.
void CEngine::MarkSceneSeen(const std::string& name) {
  const ExtrasState& x = pages.extras;
  if (name.size() <= kPrefixLength) return;
  for (size_t p = 0; p < x.scenePrefixes.size(); ++p) {
    if (!SamePrefix(name, x.scenePrefixes[p])) continue;
    const std::string rest = name.substr(kPrefixLength);
    bool digits = true;
    long value = 0;
    // The value only tells zero from nonzero. It stops growing once it reaches 100000, so a long
    // run of digits cannot overflow it.
    for (char c : rest) {
      if (!std::isdigit(static_cast<unsigned char>(c)))
        digits = false;
      else if (value < 100000)
        value = value * 10 + (c - '0');
    }
    // The first matching prefix decides: a rest with a non-digit, or one made of zeros, sets no
    // flag, and later prefixes are not tried.
    if (!digits || value == 0) return;
    char flag[128];
    std::snprintf(flag, sizeof flag, "$k%02d%s", int(p), rest.c_str());
    SetSysVar(flag, "1");
    return;
  }
}

// Splits a flag such as "$k0103" into prefix index 1 and rest "03" and joins the table's prefix to
// that rest. The result tells whether the scene was seen; function is filled in for an unseen
// scene too.
bool CEngine::SceneFunctionOf(const std::string& flag, std::string& function) {
  const ExtrasState& x = pages.extras;
  if (flag.size() < 5 || !std::isdigit(static_cast<unsigned char>(flag[2])) ||
      !std::isdigit(static_cast<unsigned char>(flag[3])))
    return false;
  size_t p = size_t((flag[2] - '0') * 10 + (flag[3] - '0'));
  if (p >= x.scenePrefixes.size()) return false;
  function = x.scenePrefixes[p] + flag.substr(4);
  return GetSysInt(flag) != 0;
}

// Builds the fixed part of the page and leaves the scene slots to SetKaisouPage, which is also
// what the group and arrow buttons run.
void CEngine::BuildScenePage() {
  const int group = GetSysInt("$sys_kaisoupage");
  script.depth = 1;
  SetSysVar("$sys_skipmode", "0");
  SetSkip(0);
  SetAuto(0);
  SetScopeVar(0, "$name1", GetSysVar("$sys_name1"));
  SetScopeVar(0, "$name2", GetSysVar("$sys_name2"));
  PlacePageBase(*this, "./gfb/system/kai_base.gfb");
  AddPageButton(*this, PageButton{0, 1501, 100, Stem("./gfb/system/kai_%02d", 1), 527, 21, DRAW_NORMAL, false},
                {"SetPage(9,0)"});
  AddPageButton(*this, PageButton{0, 1504, 101, Stem("./gfb/system/kai_%02d", 2), 657, 21, DRAW_NORMAL, false},
                {"SetPage(7,0)"});
  SetPageInputBase(*this, 100);
  // Group g gets id 102 + g, picture number g + 3 and a base layer three above the previous one,
  // so g = 2 uses id 104, kai_05 and layer 1513.
  for (int g = 0; g < ExtrasState::kSceneGroups; ++g) {
    PageButton b{0,          1507 + 3 * g, kFirstGroupId + g, Stem("./gfb/system/kai_%02d", g + 3),
                 kGroupX[g], kGroupY[g],   DRAW_NORMAL,       false};
    AddPageButton(*this, b, {"SetKaisouPage(" + std::to_string(g) + ")"});
  }
  // The arguments -2 and -1 step to the previous and next group.
  const char* nav[] = {"SetKaisouPage(-2)", "SetKaisouPage(-1)", "ReturnPage()"};
  const int navX[] = {80, 160, 50}, navY[] = {450, 450, 500};
  for (int i = 0; i < 3; ++i) {
    PageButton b{0, 1525 + 3 * i, 108 + i, Stem("./gfb/system/cg_%02d", 15 + i), navX[i], navY[i], DRAW_NORMAL, true};
    AddPageButton(*this, b, {nav[i]});
  }
  // Runs after the group buttons exist, because it looks them up by id to select one. A stored
  // group out of range becomes 0, so a negative value is not taken for a step.
  SetKaisouPage(group < 0 || group >= ExtrasState::kSceneGroups ? 0 : group);
  SetSysVar("$sys_saveomakepage", "8");
}

// Shows group n, or steps from the stored group: -1 goes forward and -2 back, both wrapping
// around. With six groups, -2 from group 0 gives (0 + 5) % 6 = 5. Other negative values redraw the
// current group.
void CEngine::SetKaisouPage(int n) {
  const ExtrasState& x = pages.extras;
  const int groups = ExtrasState::kSceneGroups;
  int current = GetSysInt("$sys_kaisoupage");
  if (current < 0 || current >= groups) current = 0;
  // Groups past the six lists show the first one.
  int group = n >= groups ? 0 : n;
  if (n == -1)
    group = (current + 1) % groups;
  else if (n == -2)
    group = (current + groups - 1) % groups;
  else if (n < 0)
    group = current;

  SetButtonStatus(input.list, widget::kNormal, kFirstGroupId + group, kFirstGroupId, kFirstGroupId + groups, false);
  if (CInput* w = input.list.FindId(kFirstGroupId + group)) {
    w->SetState(widget::kSelected);
    w->changed = 0;
  }
  // Clears the ids of all slots, not just those about to be filled, since the group shown before
  // may have had more scenes.
  std::vector<int> ids;
  for (int k = 0; k < ExtrasState::kPerPage; ++k) ids.push_back(kFirstSceneId + k);
  DeleteInputs(input.list, gfx.screen.get(), ids);

  if (size_t(group) < x.scenePages.size()) {
    const std::vector<std::string>& flags = x.scenePages[size_t(group)];
    for (size_t k = 0; k < flags.size() && k < size_t(ExtrasState::kPerPage); ++k) {
      const int slot = int(k);
      const int layer = kFirstSceneLayer + kLayersPerSlot * slot;
      std::string function;
      if (SceneFunctionOf(flags[k], function)) {
        // The scene's function name also names its button picture.
        PageButton b{0,           layer,       kFirstSceneId + slot, "./gfb/system/" + function,
                     GridX(slot), GridY(slot), DRAW_NORMAL,          true};
        AddPageButton(*this, b, {"OpenScene(" + function + ")"});
      } else {
        // An unseen scene gets a locked button without a script line; its second picture depends
        // on the slot, cg_0305.gfb for slot 0.
        AddLockedButton(*this, layer, kFirstSceneId + slot, "./gfb/system/scene_co01", GridX(slot), GridY(slot),
                        Stem("./gfb/system/cg_%02d05.gfb", slot + 3));
      }
    }
  }
  SetSysVar("$sys_kaisoupage", std::to_string(group));
}

// Marks the replay in $call_system before the scene's function runs. BuildSystemMenuPage reads
// that mark to leave out the save and load buttons, and BuildTitlePage sets it back to 0.
void CEngine::OpenScene(const char* function) {
  if (!function) return;
  const std::string name = function;
  SetScopeVar(0, "$call_system", "1");
  ClearText();
  StopSound(0, 0, false);
  ShowMessageWindow(1, 0);
  SetPage(page::kGame, true);
  ClearBacklog();
  CallFunction(name);
}

}  // namespace sce
