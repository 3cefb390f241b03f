#pragma once
// The modal dialogs drawn inside the main window with the engine's own fonts
// (name entry, save comment, face chooser). Like the in-window message box
// they take over the window until answered. Text input is on only while a
// text field is open, so that an input method composes there and never
// swallows Space or Enter during play.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace sce {

class InWindowDialog {
 public:
  // backdrop returns the picture shown under the dialog (darkened).
  InWindowDialog(Platform& platform, std::function<FrameView()> backdrop);
  ~InWindowDialog();

  // Enter confirms, Escape or the cancel button cancels (when there is one),
  // Backspace deletes a character; typed text arrives as TextInput events.
  bool EditText(const TextDialogRequest& request, std::string& textSjis);
  // A list of faces (UTF-8 family names); Up/Down, the wheel and the mouse
  // pick, Enter or OK confirms, Escape or Cancel leaves faceSjis unchanged.
  bool ChooseFace(const std::vector<std::string>& facesUtf8, std::string& faceSjis);

  // True when the process was asked to end while the dialog was open (it was
  // then cancelled, or confirmed as it stood when it cannot be cancelled).
  bool QuitRequested() const { return quitRequested_; }

  // Where the last dialog put its parts (for tests): box, field or list, buttons.
  struct Layout {
    Rect box, field;
    std::vector<Rect> buttons;  // OK, then Cancel when there is one
    std::vector<Rect> rows;     // face chooser: the visible rows
  };
  const Layout& LastLayout() const { return layout_; }

 private:
  struct Run;
  bool Loop(Run& run);
  void RenderText(const TextDialogRequest& request, const std::string& text, const std::string& composing, int pressed);
  void RenderFaces(const std::vector<std::string>& faces, int selected, int top, int pressed);
  void DrawFrame(const std::string& captionSjis, int width, int height);
  void DrawButtons(const std::vector<std::string>& labels, int pressed);
  void Present();

  Platform& platform_;
  std::function<FrameView()> backdrop_;
  std::unique_ptr<Font> font_;
  std::vector<uint8_t> frame_;
  Layout layout_;
  bool quitRequested_ = false;
};

// Drops the last character of a Shift-JIS text, keeping double-byte pairs whole.
void EraseLastCharacter(std::string& sjis);

}  // namespace sce
