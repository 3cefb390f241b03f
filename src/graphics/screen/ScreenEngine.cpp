// The engine's graphics operations that the main loop and the window call.
#include "shell/Engine.h"

namespace sce {

namespace {
// End actions of tasks that are not for other tasks.
class EngineTaskSink : public TaskActionSink {
 public:
  explicit EngineTaskSink(CEngine& e) : e_(e) {}
  void WidgetAction(const CAction& a) override {
    if (e_.gfx.widgetAction) e_.gfx.widgetAction(a);
  }
  void ScriptLine(const std::string& line) override { e_.QueueLine(line); }

 private:
  CEngine& e_;
};
}  // namespace

void CEngine::ScreenCreate() {
  if (!gfx.screen) gfx.screen = std::make_unique<CScreen>(platform);
}

void CEngine::ScreenFrame() {
  if (gfx.screen) gfx.screen->Frame();
}

void CEngine::ScreenPaint() {
  if (gfx.screen) gfx.screen->Paint();
}

void CEngine::ScreenReset() {
  if (!gfx.screen) return;
  gfx.screen->DeleteAllLayers();
  // A reset while a page had the scene frozen must not leave the new game's
  // layers below the start index.
  gfx.screen->SetStartIndex(0);
}

void CEngine::TasksReset() { gfx.tasks.Clear(); }


bool CEngine::TasksUpdate() {
  EngineTaskSink sink(*this);
  return gfx.tasks.Update(&sink);
}

}  // namespace sce
