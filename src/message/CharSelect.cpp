// CharSelect: six picture buttons, one per heroine at a fixed place; a
// heroine who cannot be chosen shows her disabled picture.
#include "graphics/combine/DrawMode.h"
#include "input/InputButton.h"
#include "message/ChoiceParts.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kEndTaskMs = 500;
constexpr int kPositions[ChoiceState::kHeroines][2] = {{330, 30},  {480, 80},  {500, 235},
                                                       {350, 305}, {200, 255}, {180, 100}};

}  // namespace

void CEngine::CharSelect(const char* target, const int enabled[6]) {
  if (!gfx.screen) return;
  const ChoiceState& c = msg.choice;
  if (int(c.heroines.size()) != ChoiceState::kHeroines) {
    ShowError("Error", c.tableError);
    return;
  }
  CScreen& screen = *gfx.screen;
  const int firstLayer = screen.NextFreeId();
  if (firstLayer + 4 * ChoiceState::kHeroines > kSystemLayerId) {
    ShowError("Error", Utf8ToSjis("選択肢のレイヤー番号が足りません"));
    return;
  }
  // The stream names the heroines by their keys, all six, so that the index taken matches.
  std::vector<std::string> keys;
  for (const Heroine& h : c.heroines) keys.push_back(h.selectKey);
  StreamChoice("CharSelect", target, keys);
  PlaySound(9, "./ogg/se/se-17.ogg", 0, 0);
  if (GetSysInt("$sys_skiplock") == 0) SetSkip(0);
  const int endTask = AddChoiceEndTask(*this, kEndTaskMs);
  const int firstId = input.list.NextId();
  for (int k = 1; k <= ChoiceState::kHeroines; ++k) {
    const std::string stem = "./gfb/system/" + c.heroines[size_t(k - 1)].selectKey + "_";
    const int layer = firstLayer + 4 * (k - 1);
    auto* button = static_cast<CInputButton*>(
        CreateButton(2, layer, firstId + k - 1, stem, kPositions[k - 1][0], kPositions[k - 1][1], 4, DRAW_MASK));
    // The fourth picture is the disabled one, not the pressed-and-hovered one.
    CLayer* states[4];
    for (int s = 0; s < 4; ++s) states[s] = screen.FindLayer(layer + s);
    button->SetLayers(states[0], states[1], states[2], nullptr, states[3]);
    button->blocking = 1;
    if (enabled[k - 1] != 0)
      AddChoiceClick(*button, target, k, firstId, ChoiceState::kHeroines, endTask);
    else
      button->SetState(widget::kDisabled);
  }
  SetWaitStatus(wait::kChoice);
  SetSysInt("$sys_select_taskid", endTask);
  StartTransition(500, DRAW_ALPHA, nullptr, false);
}

}  // namespace sce
