/*
 * Runs a real engine on a headless platform with a virtual clock, so that tests can measure
 * durations exactly and read back pixels. Start has to come first, since it creates the platform,
 * the window, the engine and the background that the helpers use. Run executes a line at once,
 * while Frame, RunFor and RunUntilFree move time on and let timers and queued lines work.
 */
#pragma once
// A headless engine in a temporary game directory with generated pictures,
// for running drawing commands line by line and frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace sce::test {

// Records where the back buffer was shown, for the shake.
class RecordingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void Present(const FrameView& back, const Rect& placement, const Rect& invalid) override {
    placements.push_back(placement);
    HeadlessPlatform::Present(back, placement, invalid);
  }
  // Grows with every present; tests clear it before the part they look at.
  std::vector<Rect> placements;
};

class DrawFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    // The engine goes first, while the platform it refers to still exists.
    engine_.reset();
    std::filesystem::current_path(old_);
  }

  void Start(const std::string& inputScript = "") {
    std::string error;
    auto script = InputScript::Parse(inputScript, error);
    ASSERT_TRUE(script) << error;
    HeadlessOptions ho;
    ho.input = std::move(*script);
    platform_ = std::make_unique<RecordingPlatform>(std::move(ho));
    WriteScenePictures(platform_->Files(), ".");
    ASSERT_TRUE(platform_->CreateMainWindow("draw"));
    EngineOptions eo;
    eo.headless = true;
    engine_ = std::make_unique<CEngine>(*platform_, eo);
    engine_->Create();
    engine_->SetSysString("$sys_dispeff", "1");
    engine_->PlaceBackground();
  }

  // One main-loop iteration: one queued line or the tasks, the screen, the messages.
  void Frame() {
    CEngine& e = *engine_;
    // Copied before the step, which may take the line off the queue. Lines given to Run do not
    // show up here.
    if (!e.shell.lineQueue.empty()) ran_.push_back(e.shell.lineQueue.front());
    const CEngine::Step step = e.StatementStep();
    // A step that ran a line says nothing about blocking, so the last known state is kept.
    if (step != CEngine::Step::kLine) blocked_ = step == CEngine::Step::kBlocked;
    e.ScreenFrame();
    e.PumpMessages();
  }
  void RunFor(uint32_t ms) {
    uint32_t end = platform_->Elapsed() + ms;
    while (platform_->Elapsed() < end) Frame();
  }
  // Frames until nothing blocks; the virtual time it took.
  uint32_t RunUntilFree(uint32_t limit = 5000) {
    uint32_t start = platform_->Elapsed();
    // One frame always runs, because blocked_ may date from before the latest Run.
    Frame();
    while (blocked_ && platform_->Elapsed() - start < limit) Frame();
    return platform_->Elapsed() - start;
  }
  void Run(const std::string& line) { engine_->RunLine(line); }
  std::string SaveLayer(int id) {
    const char* v = engine_->GetSaveVar("$save_layer", id);
    return v ? v : "(none)";
  }
  uint32_t Pixel(int x, int y) { return WindowPixel(*platform_, x, y); }
  CScreen& Screen() { return *engine_->gfx.screen; }
  std::vector<int> LayerIds() {
    std::vector<int> ids;
    for (int i = 0; i < Screen().LayerCount(); ++i) ids.push_back(Screen().LayerAt(i)->Id());
    return ids;
  }

  // Declared first and so destroyed last, after the engine and the platform.
  TempDir dir_{"draw"};
  std::filesystem::path old_;
  std::unique_ptr<RecordingPlatform> platform_;
  std::unique_ptr<CEngine> engine_;
  std::vector<std::string> ran_;
  bool blocked_ = false;
};

}  // namespace sce::test
