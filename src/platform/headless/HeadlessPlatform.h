#pragma once
// The headless backend: the same engine with a virtual clock that advances a
// fixed step per message drain, input from a script of timed events,
// screenshots of what the window would show, and answers to message boxes and
// dialogs from the script. Every run is exactly repeatable.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/TerminationRequest.h"

namespace sce {

struct HeadlessOptions {
  uint32_t stepMs = 1;
  int64_t untilMs = -1;  // stop after this much virtual time; -1: never
  InputScript input;
  std::string audioOutPath;
};

class HeadlessPlatform : public Platform {
 public:
  // The virtual clock starts at a large non-zero value: timers treat 0 as "not started".
  static constexpr uint32_t kClockStart = 0x40000000;

  explicit HeadlessPlatform(HeadlessOptions options);
  ~HeadlessPlatform() override;

  uint32_t TimeGetTime() override { return now_; }
  void Sleep(uint32_t ms) override {
    now_ += ms;
    audio_.AdvanceTo(Elapsed());
  }
  LocalTime GetLocalTime() override;

  bool CreateMainWindow(const std::string& titleSjis) override;
  void Present(const FrameView& back, const Rect& placement, const Rect& invalid) override;
  bool IsForeground() override { return true; }
  bool SetFullscreen(bool on) override {
    fullscreen_ = on;
    return true;
  }
  bool IsFullscreen() const override { return fullscreen_; }

  void BeginPump() override;
  bool PollEvent(Event& out) override;
  void WaitForEvent(uint32_t) override {}
  bool IsKeyDown(int virtualKey) override;

  bool TextDialog(const TextDialogRequest& request, std::string& textSjis) override;
  bool FaceDialog(std::string& faceSjis) override;

  // Sound is mixed in virtual time as the clock moves (--audio-out writes it).
  AudioSink* Audio() override { return &audio_; }
  HeadlessAudio& AudioOut() { return audio_; }

  // Virtual milliseconds since the start of the run.
  uint32_t Elapsed() const { return now_ - kClockStart; }
  // The picture the window shows: 800 x 600, 0xXXRRGGBB per pixel, top-down
  // (the top byte carries the back buffer's alpha and means nothing).
  const std::vector<uint32_t>& WindowPixels() const { return window_; }
  bool WriteScreenshot(const std::string& path) override;
  const std::string& Title() const { return title_; }
  int PresentCount() const { return presents_; }
  // Next queued answer to a text dialog (UTF-8), or nothing.
  bool NextText(std::string& out);
  bool NextFace(std::string& out);
  const HeadlessOptions& Options() const { return options_; }

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string& captionSjis, const std::string& textSjis,
                                    MessageBoxKind kind) override;
  bool HasWindow() const override { return windowCreated_; }

 private:
  void Deliver(const ScriptedEvent& ev);

  HeadlessOptions options_;
  TerminationRequest termination_;
  HeadlessAudio audio_{HeadlessAudio::kDefaultRate, options_.audioOutPath};
  uint32_t now_ = kClockStart;
  bool started_ = false;
  bool quitSent_ = false;
  size_t nextEvent_ = 0;
  std::vector<Event> queue_;
  size_t queueHead_ = 0;
  bool ctrlDown_ = false, leftDown_ = false;
  bool fullscreen_ = false;
  bool windowCreated_ = false;
  std::string title_;
  std::vector<uint32_t> window_;
  int presents_ = 0;
};

}  // namespace sce
