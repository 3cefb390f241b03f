#pragma once
// The modal message box drawn inside the main window with the engine's own
// fonts, so that Japanese text renders and the box works in full screen. It
// takes over the window until answered: Enter or Space picks the focused
// button, Left/Right/Tab move the focus, Y and N answer a question, Escape and
// closing the window answer No (or OK); the mouse works on the buttons.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace sce {

class InWindowMessageBox final : public MessageBoxPresenter {
 public:
  // backdrop returns the picture currently shown (the back buffer); the box is
  // drawn over a darkened copy of it and the picture is shown again after the
  // answer. An empty view gives a black backdrop.
  InWindowMessageBox(Platform& platform, std::function<FrameView()> backdrop);
  ~InWindowMessageBox() override;

  MessageBoxAnswer Show(const std::string& captionSjis, const std::string& textSjis, MessageBoxKind kind) override;

  // True when the platform asked the process to end while the last box was open; the
  // box answered No (or OK) and the caller should then leave.
  bool QuitRequested() const { return quitRequested_; }
  // A close request (Alt+F4, the close button) answered the box as its
  // negative button; true once after that, so the caller can pass it on.
  bool TakeCloseRequest() { return std::exchange(closeRequested_, false); }

  // Layout of the box last shown (for tests): the box and its buttons.
  struct Layout {
    Rect box;
    std::vector<Rect> buttons;  // OK, or Yes then No
  };
  const Layout& LastLayout() const { return layout_; }

 private:
  struct State;
  void Render(const State& s);
  void PresentFrame(const uint8_t* bits);

  Platform& platform_;
  std::function<FrameView()> backdrop_;
  std::unique_ptr<Font> font_;
  std::vector<uint8_t> frame_;
  Layout layout_;
  bool quitRequested_ = false;
  bool closeRequested_ = false;
};

// What the shell installs with Platform::SetMessageBoxPresenter once the main
// window exists.
std::unique_ptr<InWindowMessageBox> CreateInWindowMessageBox(Platform& platform, std::function<FrameView()> backdrop);

}  // namespace sce
