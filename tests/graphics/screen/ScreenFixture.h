#pragma once
// A screen over the headless platform, stepped one virtual millisecond per frame.
#include <gtest/gtest.h>

#include "graphics/layer/Layer.h"
#include "graphics/screen/Screen.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce::test {

inline std::unique_ptr<CLayer> Solid(int w, int h, uint32_t argb, int x = 0, int y = 0) {
  auto l = std::make_unique<CLayer>();
  EXPECT_TRUE(l->CreateBlank(w, h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) l->Image()->SetPixel(i, j, argb);
  l->MoveTo(x, y);
  return l;
}

class ScreenFixture : public testing::Test {
 protected:
  // n frames, each one virtual millisecond after the one before.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      p.Sleep(1);
      screen.Frame();
    }
  }
  // What the window shows at (x, y), 0x00RRGGBB.
  uint32_t Window(int x, int y) const { return p.WindowPixels()[size_t(y) * kScreenWidth + x] & 0xFFFFFF; }
  CLayer* Add(int id, std::unique_ptr<CLayer> l, int mode = 1, const int* params = nullptr, int duration = 0) {
    CLayer* raw = screen.AddLayer(id, std::move(l));
    screen.SetCombine(&screen.Composition(), raw, params, duration, mode, false);
    return raw;
  }

  HeadlessPlatform p{HeadlessOptions{}};
  CScreen screen{p};
};

}  // namespace sce::test
