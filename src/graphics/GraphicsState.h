#pragma once
// State the graphics subsystem keeps inside the engine.
#include <functional>
#include <memory>

#include "common/Action.h"
#include "graphics/image/PictureCache.h"
#include "graphics/layer/Layer.h"
#include "graphics/screen/Screen.h"
#include "graphics/surface/Bmp.h"
#include "graphics/timer/TaskList.h"

namespace sce {

struct GraphicsState {
  // Declared before the screen so that they outlive it: a combine may borrow
  // them as its source, and the screen's combines go with the screen.
  std::unique_ptr<CLayer> frameLayer;  // the message window's frame picture
  std::unique_ptr<CBmp> thumbnail;     // the game screen taken when a menu opens from it; what a save stores
  CTaskList tasks;
  std::unique_ptr<CScreen> screen;  // made with the window (ScreenCreate)
  // Where end actions of kind 2 (commands to widgets) go; set by the input
  // subsystem. Without it they are dropped.
  std::function<void(const CAction&)> widgetAction;
  // Pictures loaded as one batch (a page): the first failure shows its box.
  int loadBatch = 0;
  bool loadBatchFailed = false;
  uint64_t pictureRefusalsTold = 0;  // pictures refused by the picture budget, as far as a diag line told
  // The pages' pictures, decoded once per file version and copied out.
  CPictureCache pictures;
};

}  // namespace sce
