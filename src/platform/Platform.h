#pragma once
// The only door to the operating system. Subsystems talk to this interface and
// never to SDL, FreeType, FFmpeg or POSIX directly. Two backends implement it:
// platform/sdl (a real window) and platform/headless (virtual clock, scripted
// input, screenshots) for tests and benchmarks.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Rect.h"
#include "platform/AudioSink.h"
#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"
#include "platform/Font.h"
#include "platform/LineStream.h"
#include "platform/Speech.h"

namespace sce {

// Windows virtual-key codes the engine uses.
namespace vk {
constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18, kEscape = 27, kSpace = 32,
              kPrior = 33, kNext = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
              kDelete = 46, kF1 = 112, kF12 = 123, kLButton = 1, kRButton = 2;
}  // namespace vk

// Gamepad buttons, numbered as the gamepad messages carry them.
namespace pad {
enum Button {
  kA, kB, kX, kY, kBack, kGuide, kStart, kLeftStick, kRightStick, kLeftShoulder, kRightShoulder,
  kDpadUp, kDpadDown, kDpadLeft, kDpadRight, kCount
};
}  // namespace pad

// A window message as the engine's window procedure sees it.
struct Event {
  enum class Type {
    KeyDown,      // key = virtual key
    SysKeyDown,   // key with Alt held (Alt+Enter)
    MouseMove,    // x, y client coordinates in the 800 x 600 picture
    LButtonDown,  // x, y
    LButtonUp,    // x, y (the click)
    RButtonUp,
    MouseWheel,   // wheel > 0 away from the user, < 0 towards
    Close,        // the window's close request
    Quit,         // the process must end (after the window is gone, or headless end of run); key = exit code
    DumpVars,     // headless: write the variable dump to path
    TextInput,    // text (UTF-8) typed while text input is on
    TextEditing,  // text (UTF-8) the input method is composing, not yet typed
    PadButton,    // key = a gamepad button (pad::) pressed
  };
  Type type = Type::KeyDown;
  int key = 0;
  int x = 0, y = 0;
  int wheel = 0;
  std::string text;  // DumpVars path or TextInput text
};

struct LocalTime {
  int year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

enum class MessageBoxKind { Information, Error, Warning, YesNoQuestion };
enum class MessageBoxAnswer { Ok, Yes, No };

// The back buffer as the compositor holds it: 32-bit pixels (blue, green,
// red, alpha), rows stored bottom-up, width * 4 bytes per row.
struct FrameView {
  const uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
};

// Something that can draw a modal box itself (the in-window box drawn with the
// engine's fonts). The platform falls back to its own box when none is set.
class MessageBoxPresenter {
 public:
  virtual ~MessageBoxPresenter() = default;
  virtual MessageBoxAnswer Show(const std::string& captionSjis, const std::string& textSjis, MessageBoxKind kind) = 0;
};

// A modal dialog with one text field (name entry, save comment).
struct TextDialogRequest {
  std::string captionSjis;
  std::vector<std::string> linesSjis;  // texts above the field
  std::vector<std::string> notesSjis;  // texts beside or below the field
  std::string okLabelSjis = "OK";
  std::string cancelLabelSjis;  // empty: no cancel button, and Escape does nothing
  size_t maxBytes = 259;        // the field takes no more (Shift-JIS bytes)
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- clock ----
  virtual uint32_t TimeGetTime() = 0;  // milliseconds, wraps; compare with unsigned subtraction
  virtual uint32_t GetTickCount() { return TimeGetTime(); }
  virtual void Sleep(uint32_t ms) = 0;
  virtual LocalTime GetLocalTime() = 0;

  // ---- window ----
  // Creates the 800 x 600 main window. Title is Shift-JIS.
  virtual bool CreateMainWindow(const std::string& titleSjis) = 0;
  // Repaints the invalidated region of the window from the back buffer, which
  // lies at placement; the parts of the region it does not cover are black.
  virtual void Present(const FrameView& back, const Rect& placement, const Rect& invalid) = 0;
  virtual bool IsForeground() = 0;
  virtual bool SetFullscreen(bool on) = 0;
  virtual bool IsFullscreen() const = 0;
  // Writes the 800 x 600 picture the window shows now as a PNG file; false
  // when it cannot be written (or the backend keeps no picture).
  virtual bool WriteScreenshot(const std::string& /*path*/) { return false; }

  // ---- input ----
  // Called once at the start of every message drain: gathers new events (and,
  // headless, advances the virtual clock one step).
  virtual void BeginPump() = 0;
  virtual bool PollEvent(Event& out) = 0;
  // Sleeps until an event arrives or timeoutMs passes. Used instead of spinning
  // when an iteration of the main loop had nothing to do.
  virtual void WaitForEvent(uint32_t timeoutMs) = 0;
  // Ctrl (vk::kControl) and the left button (vk::kLButton) at this moment.
  virtual bool IsKeyDown(int virtualKey) = 0;
  // Text input (for dialogs) is on only while a text field is open, so that an
  // input method never swallows Space or Enter during play.
  virtual void StartTextInput() {}
  virtual void StopTextInput() {}
  // Where the text field lies (picture coordinates), so that the input
  // method's candidate window opens beside it and not over it.
  virtual void SetTextInputArea(const Rect& /*field*/) {}

  // ---- message boxes ----
  // Modal box; texts are Shift-JIS. Logs one "box" line to --log.
  MessageBoxAnswer MessageBox(const std::string& captionSjis, const std::string& textSjis, MessageBoxKind kind);
  void SetMessageBoxPresenter(MessageBoxPresenter* presenter) { presenter_ = presenter; }
  int ErrorBoxesShown() const { return errorBoxes_; }

  // ---- dialogs ----
  // Modal; texts are Shift-JIS. textSjis holds the initial text and, when the
  // dialog is confirmed (true), the entry; a cancelled dialog (false) leaves it.
  // Checking the entry is the caller's. Headless: answered by the input
  // script's "text" lines; with none left a dialog that can be cancelled is,
  // one that cannot is confirmed as it stands.
  virtual bool TextDialog(const TextDialogRequest& request, std::string& /*textSjis*/) {
    return request.cancelLabelSjis.empty();
  }
  // The face chooser over the installed fixed-pitch Japanese faces. faceSjis
  // holds the current face and receives the chosen one (true); cancelled:
  // false, unchanged. Headless: the input script's "face" lines.
  virtual bool FaceDialog(std::string& /*faceSjis*/) { return false; }

  // ---- process ----
  // Process-wide services shared by both backends.
  Diagnostics& Diag() { return diag_; }
  FileSystem& Files() { return files_; }
  LineStream& TextOut() { return textOut_; }  // --text-out: what is shown, for other programs

  // ---- audio ----
  // The audio output the sound mixer plays into; null when there is none
  // (the game then runs silently).
  virtual AudioSink* Audio() { return nullptr; }

  // ---- fonts ----
  // FreeType + fontconfig, the same for both backends (platform/FreeTypeFonts.cpp).
  FontService& Fonts();

  // ---- speech ----
  // Text to speech for self-voicing, the same for both backends
  // (platform/EspeakSpeech.cpp); deterministic, so headless runs repeat.
  SpeechSynthesizer& Speech();

 protected:
  // The backend's own box, used when no presenter is set (or before the window exists).
  virtual MessageBoxAnswer NativeMessageBox(const std::string& captionSjis, const std::string& textSjis,
                                            MessageBoxKind kind) = 0;
  // True when the presenter may be used (the window exists).
  virtual bool HasWindow() const = 0;

 private:
  MessageBoxPresenter* presenter_ = nullptr;
  int errorBoxes_ = 0;
  Diagnostics diag_;
  FileSystem files_;
  LineStream textOut_;
  std::unique_ptr<FontService> fonts_;
  std::unique_ptr<SpeechSynthesizer> speech_;
};

}  // namespace sce
