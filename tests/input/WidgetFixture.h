#pragma once
// A screen with hand-made layers and an input list, stepped frame by frame the
// way the engine does it; script lines the widgets hand out are recorded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/layer/Layer.h"
#include "graphics/screen/Screen.h"
#include "input/InputBar.h"
#include "input/InputButton.h"
#include "input/InputList.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce::test {

// Whether a pixel of a picture is opaque; (x, y) top-down within the picture.
using Shape = std::function<bool(int x, int y)>;

inline bool Solid(int, int) { return true; }

struct WidgetFixture {
  HeadlessPlatform platform{HeadlessOptions{}};
  CScreen screen{platform};
  CInputList list;
  std::vector<std::string> ran;  // script lines of this frame
  std::vector<CAction> taskActions;

  CLayer* AddLayer(int id, Rect r, const Shape& shape = Solid, bool visible = true) {
    auto bmp = std::make_unique<CBmp>();
    bmp->Create(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) bmp->SetPixel(x, y, shape(x, y) ? 0xFF808080u : 0x00000000u);
    auto layer = std::make_unique<CLayer>();
    layer->SetImage(std::move(bmp), r.left, r.top);
    CLayer* raw = layer.get();
    screen.AddLayer(id, std::move(layer));
    raw->SetVisible(visible ? 1 : 0);
    return raw;
  }

  // A button like the engine's factory makes: `images` state layers from
  // firstLayer, only the first shown, with the script line "L<n>" in every
  // action list n.
  template <class T = CInputButton>
  T* AddButton(int id, int firstLayer, Rect r, int images, const Shape& shape = Solid) {
    CLayer* l[5] = {};
    for (int k = 0; k < images; ++k) l[k] = AddLayer(firstLayer + k, r, shape, k == 0);
    auto w = std::make_unique<T>(&screen);
    w->id = id;
    w->SetLayers(l[0], l[1], l[2], l[3], l[4]);
    for (int n = 0; n < CInputButton::kLists; ++n) w->AddScriptAction(n, "L" + std::to_string(n));
    return static_cast<T*>(list.Insert(std::move(w)));
  }

  template <class T = CInputBar>
  T* AddBar(int id, int firstLayer, Rect track, int thumbW, int thumbH, int maximum) {
    Rect t{track.left, track.top, track.left + thumbW, track.top + thumbH};
    CLayer* a = AddLayer(firstLayer, t, Solid, true);
    CLayer* b = AddLayer(firstLayer + 1, t, Solid, false);
    auto w = std::make_unique<T>(&screen);
    w->id = id;
    w->Setup(a, b, track, maximum);
    for (int n = 0; n < CInputBar::kLists; ++n) w->AddScriptAction(n, "L" + std::to_string(n));
    return static_cast<T*>(list.Insert(std::move(w)));
  }

  bool Visible(int layerId) {
    CLayer* l = screen.FindLayer(layerId);
    return l && l->IsVisible();
  }

  // One frame of the engine's widget part: process, drop an unused click,
  // run the actions. Returns the blocking result.
  int Frame() {
    ran.clear();
    list.Process();
    list.click = InputPoint{};
    return list.DispatchActions([this](const CAction& a) {
      if (a.kind == 4)
        ran.push_back(a.text);
      else
        taskActions.push_back(a);
    });
  }
  int MoveAndFrame(int x, int y, bool down = false) {
    list.MouseMove(x, y);
    list.leftDown = down;
    return Frame();
  }
  int ClickFrame(int x, int y) {
    list.MouseMove(x, y);
    list.Click(x, y);
    return Frame();
  }
  std::string Ran() const {
    std::string s;
    for (const auto& r : ran) s += (s.empty() ? "" : ",") + r;
    return s;
  }
};

}  // namespace sce::test
