#pragma once
// A platform whose window is a list of presented frames and whose input is a
// queue of events, for the boxes and dialogs drawn inside the window.
#include <deque>
#include <vector>

#include "platform/Platform.h"

namespace sce {

class FakeWindow : public Platform {
 public:
  uint32_t TimeGetTime() override { return 1000; }
  void Sleep(uint32_t) override {}
  LocalTime GetLocalTime() override { return {}; }
  bool CreateMainWindow(const std::string&) override { return true; }
  void Present(const FrameView& back, const Rect&, const Rect&) override {
    frames.emplace_back(back.bits, back.bits + static_cast<size_t>(back.width) * back.height * 4);
  }
  bool IsForeground() override { return true; }
  bool SetFullscreen(bool) override { return true; }
  bool IsFullscreen() const override { return false; }
  void BeginPump() override { ++pumps; }
  bool PollEvent(Event& out) override {
    if (events.empty()) return false;
    out = events.front();
    events.pop_front();
    return true;
  }
  void WaitForEvent(uint32_t) override {
    // A box that waits with nothing left to read would hang: answer with Close.
    if (events.empty()) events.push_back({Event::Type::Close});
  }
  bool IsKeyDown(int) override { return false; }
  void StartTextInput() override { textInput = true; }
  void StopTextInput() override { textInput = false; }

  std::deque<Event> events;
  std::vector<std::vector<uint8_t>> frames;
  int pumps = 0;
  int nativeBoxes = 0;
  bool textInput = false;

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string&, const std::string&, MessageBoxKind) override {
    ++nativeBoxes;
    return MessageBoxAnswer::Ok;
  }
  bool HasWindow() const override { return true; }
};

}  // namespace sce
