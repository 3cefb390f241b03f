#pragma once
// A headless engine in a game directory holding the menu pages' pictures,
// stepped frame by frame like the main loop, with the boxes it showed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "pages/PagePictures.h"
#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

namespace sce::test {

// The widget ids first..last, and several such lists one after the other.
inline std::vector<int> Range(int first, int last) {
  std::vector<int> v(size_t(last - first + 1));
  std::iota(v.begin(), v.end(), first);
  return v;
}
inline std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Colours equal within `tolerance` steps per channel (blending rounds).
inline bool NearRgb(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d < -tolerance || d > tolerance) return false;
  }
  return true;
}

class BoxRecordingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::vector<std::string> boxes;  // caption + "|" + text, UTF-8

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind) override {
    boxes.push_back(SjisToUtf8(caption) + "|" + SjisToUtf8(text));
    return HeadlessPlatform::NativeMessageBox(caption, text, kind);
  }
};

class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    engine_.reset();
    platform_.reset();
    std::filesystem::current_path(old_);
  }

  // answers: "answer yes|no" lines for the boxes; pictures: write the page pictures.
  void Start(const std::string& answers = "", bool pictures = true) {
    std::string error;
    auto script = InputScript::Parse(answers, error);
    ASSERT_TRUE(script) << error;
    HeadlessOptions ho;
    ho.input = std::move(*script);
    platform_ = std::make_unique<BoxRecordingPlatform>(std::move(ho));
    if (pictures) {
      ASSERT_TRUE(WriteMenuPagePictures(platform_->Files()));
    } else {
      ASSERT_TRUE(WriteMenuPagePictures(platform_->Files(), "./unused"));
      platform_->Files().CreateDirectories("./gfb/bg");
      std::filesystem::copy("./unused/gfb/bg/black.gfb", "./gfb/bg/black.gfb");
    }
    ASSERT_TRUE(platform_->Diag().OpenLog(dir_ / "log.txt"));
    ASSERT_TRUE(platform_->CreateMainWindow("pages"));
    EngineOptions eo;
    eo.headless = true;
    engine_ = std::make_unique<CEngine>(*platform_, eo);
    engine_->Create();
    engine_->ResetGame();
    engine_->SetSysVar("$sys_dispeff", "1");
    engine_->SetSysVar("$sys_startfunction", "Start");
  }

  // The game page with a message waiting, as the title's first button leaves it.
  void EnterGame() {
    Run("SetPageConst(2)");
    engine_->SetWaitStatus(1);
    Settle();
  }

  // One main-loop iteration.
  void Frame() {
    CEngine& e = *engine_;
    if (!e.shell.lineQueue.empty()) ran_.push_back(e.shell.lineQueue.front());
    // No script is loaded: a statement step finds nothing to read.
    e.StatementStep();
    e.ScreenFrame();
    e.PumpMessages();
    e.pages.ClearBuilt();
  }
  // Frames until the queued lines ran and no transition runs.
  void Settle() {
    for (int i = 0; i < 3000; ++i) {
      Frame();
      if (engine_->shell.lineQueue.empty() && !engine_->gfx.screen->TransitionRunning() && i > 2) return;
    }
  }
  void Run(const std::string& line) {
    engine_->RunLine(line);
    Settle();
  }
  // A click of the player at (x, y): the pointer moves there first.
  void ClickAt(int x, int y) {
    engine_->InputMouseMove(x, y);
    Frame();
    engine_->InputClick(x, y);
    Frame();
    Settle();
  }
  // The widgets of the page shown (ids from 100), in list order.
  std::vector<int> PageWidgets() {
    std::vector<int> ids;
    for (int i = 0; i < engine_->input.list.Count(); ++i) {
      CInput* w = engine_->input.list.At(i);
      if (w->id >= 100 && !w->removed) ids.push_back(w->id);
    }
    return ids;
  }
  int State(int id) {
    CInput* w = engine_->input.list.FindId(id);
    return w ? w->state : -1;
  }
  std::vector<int> Stack() {
    std::vector<int> s;
    for (int i = 0; i < engine_->pages.Depth(); ++i) s.push_back(engine_->pages.At(i));
    return s;
  }
  std::string Sys(const std::string& name) { return engine_->GetSysVar(name); }
  std::string Log() { return ReadText(dir_ / "log.txt"); }
  uint32_t Pixel(int x, int y) { return WindowPixel(*platform_, x, y); }

  TempDir dir_{"pages"};
  std::filesystem::path old_;
  std::unique_ptr<BoxRecordingPlatform> platform_;
  std::unique_ptr<CEngine> engine_;
  std::vector<std::string> ran_;
};

}  // namespace sce::test
