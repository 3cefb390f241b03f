#pragma once
// The real window: an SDL2 window of 800 x 600 client size, resizable, with
// the picture letterboxed inside it; SDL input mapped to the window messages
// the engine's window procedure expects; message boxes drawn inside the
// window (SDL's own box before the window exists). SDL itself stays inside
// this folder.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/WindowSurface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace sce {

class InWindowDialog;
class InWindowMessageBox;

// How the picture reaches the window: a streaming texture drawn by a
// renderer, or SDL's window surface, which pushes only the changed
// rectangles. Auto takes the window surface when the renderer is a software
// one (where a present would copy and swap the whole window every time).
enum class SdlPresent { Auto, Texture, WindowSurface };

struct SdlOptions {
  bool fullscreen = false;
  int scale = 0;  // 0: fit the window, smooth; N: whole multiples, starting at N x
  bool verbose = false;
  SdlPresent present = SdlPresent::Auto;
  std::string audioDevice;  // empty: the default device
  int audioFrames = 0;      // 0: the backend's own buffer size
  std::string windowPlacePath;  // where the window's place is kept between runs; empty: nowhere
};

class SdlPlatform : public Platform {
 public:
  // SDL's video subsystem must be up (CreateSdlPlatform does that).
  explicit SdlPlatform(const SdlOptions& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  uint32_t TimeGetTime() override;
  void Sleep(uint32_t ms) override;
  LocalTime GetLocalTime() override;

  bool CreateMainWindow(const std::string& titleSjis) override;
  void Present(const FrameView& back, const Rect& placement, const Rect& invalid) override;
  bool IsForeground() override;
  bool SetFullscreen(bool on) override;
  bool IsFullscreen() const override { return fullscreen_; }
  bool WriteScreenshot(const std::string& path) override;

  void BeginPump() override;
  bool PollEvent(Event& out) override;
  void WaitForEvent(uint32_t timeoutMs) override;
  bool IsKeyDown(int virtualKey) override;
  // The default audio device, opened on first use.
  AudioSink* Audio() override;
  void StartTextInput() override;
  void StopTextInput() override;
  void SetTextInputArea(const Rect& field) override;
  // The area last handed to the input method, in window coordinates. For tests.
  const Rect& TextInputArea() const { return textInputArea_; }
  bool TextDialog(const TextDialogRequest& request, std::string& textSjis) override;
  bool FaceDialog(std::string& faceSjis) override;

  // What the window shows now, read back after a fresh draw: output size and
  // 0x00RRGGBB pixels, top-down. For tests.
  bool CaptureWindow(std::vector<uint32_t>& pixels, int& width, int& height);
  // Where the picture lies in the window's output now.
  Letterbox CurrentLetterbox() const;
  SDL_Window* Window() const { return window_; }
  // True when the window is painted through its window surface.
  bool UsesWindowSurface() const { return windowSurface_; }
  // Gamepads open now. For tests.
  int GamepadsOpen() const { return gamepads_.Open(); }

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string& captionSjis, const std::string& textSjis,
                                    MessageBoxKind kind) override;
  bool HasWindow() const override { return window_ != nullptr; }

 private:
  void Translate(const SDL_Event& e);
  void PushMouse(Event::Type type, int windowX, int windowY);
  void PushClose();
  void Draw(bool present);
  // Size of what the picture is drawn into, in pixels.
  bool OutputSize(int& width, int& height) const;
  // Takes the window surface instead of the renderer; false (renderer kept)
  // when SDL has no surface for the window.
  bool SwitchToWindowSurface();
  bool TakeSdlEvents();
  // The picture shown now, bottom-up, as the backdrop of a box or dialog.
  void CaptureBackdrop();
  InWindowDialog& Dialog();
  void HandOnQuit(bool quitRequested);

  SdlOptions options_;
  std::unique_ptr<SdlAudio> audio_;
  SdlGamepads gamepads_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool windowSurface_ = false;
  WindowSurfacePainter surfacePainter_;
  uint32_t windowId_ = 0;
  // The picture as the window shows it: 800 x 600, top-down, bytes blue,
  // green, red, x. The texture is a copy of it, so redraws need no engine help.
  std::vector<uint32_t> canvas_;
  std::deque<Event> queue_;
  bool fullscreen_ = false;
  bool needsRedraw_ = false;
  bool textInput_ = false;
  Rect textInputArea_;
  // The box drawn inside the window, for boxes asked without a presenter.
  std::unique_ptr<InWindowMessageBox> box_;
  std::unique_ptr<InWindowDialog> dialog_;
  std::vector<uint8_t> boxBackdrop_;
};

// Opens SDL's video subsystem and the backend; nullptr when there is no
// display, with the reason in whyNot. A driver that shows nothing (offscreen,
// dummy) counts as no display unless SDL_VIDEODRIVER asked for it.
std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& options, std::string* whyNot = nullptr);

}  // namespace sce
