// Select: a column of text buttons in the middle of the screen, each built
// from the normal and the highlighted frame picture with its text drawn in.
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "graphics/text/LayerText.h"
#include "input/InputButton.h"
#include "input/LayerLink.h"
#include "input/WidgetCommands.h"
#include "message/ChoiceParts.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kGap = 10;  // between two choice buttons
constexpr int kEndTaskMs = 250;

}  // namespace

void CEngine::Select(const char* target, const std::vector<std::string>& texts) {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  const int n = static_cast<int>(texts.size());
  // The layout is worked out in 64 bits: the sizes are script values, and a
  // wild one must be refused, not overflow.
  const int64_t width = GetSysInt("$select_width"), height = GetSysInt("$select_height");
  const int64_t step = height + kGap;
  const int64_t top = ((610 - n * step) >> 1) - 40;
  const int firstLayer = screen.NextFreeId();
  // Refused before anything changes: the buttons must lie on the screen and
  // their layers below the system's ids.
  if (n == 0) {
    ShowError("Error", Utf8ToSjis("選択肢がありません"));
    return;
  }
  if (width < 1 || width > 1600 || height < 1 || height > 600) {
    ShowError("Error", Utf8ToSjis("選択肢の大きさが不正です（幅 " + std::to_string(width) + "、高さ " +
                                  std::to_string(height) + "）"));
    return;
  }
  if (top < 0 || top + n * step - kGap > 600 || int64_t(firstLayer) + 3 * int64_t(n) > kSystemLayerId) {
    ShowError("Error", Utf8ToSjis("選択肢が多すぎて画面に収まりません（" + std::to_string(n) + "個）"));
    return;
  }
  const int x = static_cast<int>((800 - width) >> 1);
  StreamChoice("Select", target, texts);

  const char* off = GetSysString("$select_offbmp");
  const char* on = GetSysString("$select_onbmp");
  const char* face = GetSysString("$Print_fontname");
  CLayerText text(platform.Fonts());
  text.SetFont(GetSysInt("$select_fontsize"), 0, face ? face : "");
  const uint32_t colour = static_cast<uint32_t>(GetSysInt("$select_color"));

  if (GetSysInt("$sys_skiplock") == 0) SetSkip(0);
  const int endTask = AddChoiceEndTask(*this, kEndTaskMs);
  const int firstId = input.list.NextId();
  int y = static_cast<int>(top);
  for (int k = 1; k <= n; ++k) {
    const int layer = screen.NextFreeId();
    LoadLayer(layer, off, x, y, 0, 0, nullptr, DRAW_MASK);
    LoadLayer(layer + 1, on, x, y, 0, 0, nullptr, DRAW_MASK);
    LoadLayer(layer + 2, on, x, y, 0, 0, nullptr, DRAW_MASK);
    const std::string& label = texts[size_t(k - 1)];
    TextExtent extent = text.Measure(label);
    bool rendered = text.Render(label, static_cast<int>((width - extent.width) >> 1),
                                static_cast<int>((height - extent.height) >> 1), colour);
    CLayer* states[3];
    for (int s = 0; s < 3; ++s) {
      states[s] = screen.FindLayer(layer + s);
      if (!states[s]) continue;
      if (rendered) text.OverOnto(*states[s]);
      if (s > 0) layerlink::HideQuietly(states[s]);
    }
    y += static_cast<int>(step);

    auto button = std::make_unique<CInputButton>(&screen);
    button->id = firstId + k - 1;
    button->blocking = 1;
    button->SetLayers(states[0], states[1], states[2]);
    button->SetState(widget::kNormal);
    button->speech = label;
    AddChoiceClick(*button, target, k, firstId, n, endTask);
    input.list.Insert(std::move(button));
  }
  SetWaitStatus(wait::kChoice);
  SetSysInt("$sys_select_taskid", endTask);
}

void CEngine::UnHook() { UnHookInputs(input.list, gfx.screen.get()); }

void CEngine::EndSelect() {
  SetSysInt("$sys_select_taskid", -1);
  SetWaitStatus(wait::kNone);
  UnHook();
  StartTransition(250, DRAW_ALPHA, nullptr, false);
}

}  // namespace sce
