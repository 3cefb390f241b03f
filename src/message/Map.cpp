// SetMap: the town map with the six heroines standing at script-chosen
// places as idling icons; clicking one plays her reaction, and the end of the
// reaction assigns her number and leaves the map.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/combine/DrawMode.h"
#include "graphics/text/LayerCombineAnime.h"
#include "input/InputButton.h"
#include "input/LayerLink.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kPlaces = 10;
constexpr int kAnchors[kPlaces][2] = {{60, 310},  {164, 190}, {220, 360}, {300, 70},  {290, 260},
                                      {280, 450}, {385, 365}, {445, 230}, {495, 330}, {638, 395}};
constexpr int kIconStep = 48;  // between heroines standing at the same place
constexpr int kMapLayer = 500, kStillLayer = 509, kIdleLayer = 519, kReactionLayer = 529;
constexpr const char* kMapPicture = "./gfb/system/map.gfb";

// A DRAW_ANIME layer of the frames prefix + "01.gfb" ... with one time per
// frame; its task is added to the task list, not started. Null when the first
// frame does not load.
std::shared_ptr<CTimer> PlaceAnimation(CEngine& e, int id, const std::string& prefix, int x, int y,
                                       const std::vector<int>& frameMs) {
  CScreen& screen = *e.gfx.screen;
  auto layer = std::make_unique<CLayer>();
  if (!layer->LoadImage(e.platform, prefix + "01.gfb", x, y)) {
    e.ShowError(Utf8ToSjis("レイヤーのロードに失敗"), prefix + "01.gfb");
    return nullptr;
  }
  CLayer* added = screen.AddLayer(id, std::move(layer));
  auto* anime =
      dynamic_cast<CLayerCombineAnime*>(screen.SetCombine(&screen.Composition(), added, nullptr, 1, DRAW_ANIME, false));
  if (!anime || anime->TimerCount() == 0) return nullptr;
  anime->SetParam(-1, prefix, static_cast<int>(frameMs.size()), frameMs.data());
  std::shared_ptr<CTimer> timer = anime->Timer(0);
  timer->SetId(e.gfx.tasks.NextId());
  e.gfx.tasks.Add(timer);
  return timer;
}

}  // namespace

void CEngine::SetMap(const char* target, const int places[6]) {
  if (!gfx.screen) return;
  const ChoiceState& c = msg.choice;
  if (int(c.heroines.size()) != ChoiceState::kHeroines) {
    ShowError("Error", c.tableError);
    return;
  }
  for (int k = 0; k < ChoiceState::kHeroines; ++k) {
    if (places[k] < 1 || places[k] > kPlaces) {
      ShowError("Error", Utf8ToSjis("SetMap: " + std::to_string(k + 1) + "人目の場所 " + std::to_string(places[k]) +
                                    " は 1〜10 の範囲外です"));
      return;
    }
  }
  CScreen& screen = *gfx.screen;
  // A save taken on the map brings the map back: it is the scene's only picture.
  RemoveSaveVar("$save_layer0", -1);  // every "$save_layer" name
  SetSaveVar("$save_layer", 0, "AddLayer(0,./gfb/system/map.gfb,0,0,0,0,0,DRAW_NORMAL)");
  std::vector<std::string> keys;
  for (const Heroine& h : c.heroines) keys.push_back(h.mapKey);
  StreamChoice("SetMap", target, keys);
  if (GetSysInt("$sys_skiplock") == 0) SetSkip(0);
  LoadLayer(kMapLayer, kMapPicture, 0, 0, 0, 0, nullptr, DRAW_NORMAL);

  int reactionTask[ChoiceState::kHeroines] = {-1, -1, -1, -1, -1, -1};
  for (int k = 1; k <= ChoiceState::kHeroines; ++k) {
    const Heroine& h = c.heroines[size_t(k - 1)];
    int earlier = 0;
    for (int i = 0; i < k - 1; ++i) earlier += places[i] == places[k - 1] ? 1 : 0;
    const int x = kAnchors[places[k - 1] - 1][0] + kIconStep * earlier, y = kAnchors[places[k - 1] - 1][1];
    const std::string base = "./gfb/system/" + h.mapKey + "_";
    LoadLayer(kStillLayer + k, (base + "a01.gfb").c_str(), x, y, 0, 0, nullptr, DRAW_MASK);
    if (auto idle = PlaceAnimation(*this, kIdleLayer + k, base + "a", x, y, h.idleMs)) {
      idle->AddAction(1, idle->Id(), task::kRestart);  // idles for as long as it is there
      idle->StartNow();
    }
    if (auto reaction = PlaceAnimation(*this, kReactionLayer + k, base + "b", x, y, h.reactionMs)) {
      reaction->SetSkippable(1);
      reactionTask[k - 1] = reaction->Id();
    }
  }

  // The buttons take the next free ids one after another; the reactions' end
  // actions need all six.
  std::vector<CInputButton*> buttons;
  for (int k = 1; k <= ChoiceState::kHeroines; ++k) {
    auto button = std::make_unique<CInputButton>(&screen);
    button->id = input.list.NextId();
    button->blocking = 1;
    CLayer* idle = screen.FindLayer(kIdleLayer + k);
    CLayer* reaction = screen.FindLayer(kReactionLayer + k);
    layerlink::HideQuietly(idle);
    layerlink::HideQuietly(reaction);
    button->SetLayers(screen.FindLayer(kStillLayer + k), idle, reaction);
    button->SetState(widget::kNormal);
    buttons.push_back(static_cast<CInputButton*>(input.list.Insert(std::move(button))));
  }
  std::string deleteLine = "DeleteInput(";
  for (size_t i = 0; i < buttons.size(); ++i) deleteLine += (i ? "," : "") + std::to_string(buttons[i]->id);
  deleteLine += ")";
  for (int k = 1; k <= ChoiceState::kHeroines; ++k) {
    CInputButton* button = buttons[size_t(k - 1)];
    for (CInputButton* other : buttons)
      if (other != button) button->AddAction(widget::kSelected, 2, other->id, CInputList::kCmdDisable);
    button->AddScriptAction(widget::kSelected, "PlaySound(9,./ogg/se/qsave.ogg,0,0)");
    std::vector<std::string> ending;
    if (target && *target) ending.push_back(std::string(target) + "=" + std::to_string(k));
    ending.push_back(deleteLine);
    ending.push_back("Clear(./gfb/bg/black.gfb, ./gfb/bg/clock2.gfb, DRAW_UTRANS, 700)");
    if (CTimer* reaction = gfx.tasks.Find(reactionTask[k - 1])) {
      button->AddAction(widget::kSelected, 1, reaction->Id(), task::kRestart);
      for (std::string& line : ending) reaction->AddCommand(std::move(line));
    } else {
      // Without her reaction the choice still ends, at the click.
      for (std::string& line : ending) button->AddScriptAction(widget::kSelected, std::move(line));
    }
  }
  StartTransition(700, DRAW_UTRANS, "./gfb/bg/clock2.gfb", false);
}

}  // namespace sce
