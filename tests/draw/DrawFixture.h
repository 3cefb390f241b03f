#pragma once
// A headless engine in a temporary game directory with generated pictures,
// for running drawing commands line by line and frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/image/Gfb.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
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
  std::vector<Rect> placements;
};

// A picture of one colour (0x00RRGGBB) and alpha; with gradient, the red
// channel runs 0..255 from left to right instead (a rule image).
inline void WritePicture(FileSystem& fs, const std::string& path, int w, int h, uint32_t rgb, uint8_t alpha = 255,
                         bool gradient = false) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  CGfb img;
  img.compressionFlag = 0;  // quick to write; reading is the same path after the header
  ASSERT_TRUE(img.Create(w, h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = gradient ? (x * 255 / (w - 1)) * 0x010101u : rgb;
      img.SetPixel(x, y, (uint32_t(alpha) << 24) | c);
    }
  }
  ASSERT_EQ(img.Save(fs, path), 1);
}

class DrawFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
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
    FileSystem& fs = platform_->Files();
    WritePicture(fs, "./gfb/bg/black.gfb", 800, 600, 0x000000);
    WritePicture(fs, "./gfb/bg/white.gfb", 800, 600, 0xFFFFFF);
    WritePicture(fs, "./gfb/bg/room.gfb", 800, 600, 0x204060);
    WritePicture(fs, "./gfb/bg/sky.gfb", 800, 600, 0x6080C0);
    WritePicture(fs, "./gfb/ch/wm_a.gfb", 400, 600, 0xC08040);
    WritePicture(fs, "./gfb/ch/wl_a.gfb", 468, 702, 0xC08040);
    WritePicture(fs, "./gfb/ch/ws_b.gfb", 200, 300, 0x40C080, 128);
    WritePicture(fs, "./gfb/rule/wipe.gfb", 800, 600, 0, 255, true);
    for (int i = 1; i <= 3; ++i) WritePicture(fs, "./gfb/anim/f0" + std::to_string(i) + ".gfb", 50, 40, 0x100000 * i);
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
    if (!e.shell.lineQueue.empty()) ran_.push_back(e.shell.lineQueue.front());
    const CEngine::Step step = e.StatementStep();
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
    Frame();
    while (blocked_ && platform_->Elapsed() - start < limit) Frame();
    return platform_->Elapsed() - start;
  }
  void Run(const std::string& line) { engine_->RunLine(line); }
  std::string SaveLayer(int id) {
    const char* v = engine_->GetSaveVar("$save_layer", id);
    return v ? v : "(none)";
  }
  uint32_t Pixel(int x, int y) { return platform_->WindowPixels()[size_t(y) * 800 + x] & 0xFFFFFF; }
  CScreen& Screen() { return *engine_->gfx.screen; }
  std::vector<int> LayerIds() {
    std::vector<int> ids;
    for (int i = 0; i < Screen().LayerCount(); ++i) ids.push_back(Screen().LayerAt(i)->Id());
    return ids;
  }

  TempDir dir_{"draw"};
  std::filesystem::path old_;
  std::unique_ptr<RecordingPlatform> platform_;
  std::unique_ptr<CEngine> engine_;
  std::vector<std::string> ran_;
  bool blocked_ = false;
};

}  // namespace sce::test
