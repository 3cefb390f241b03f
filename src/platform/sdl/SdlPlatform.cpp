#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/InWindowDialog.h"
#include "platform/InWindowMessageBox.h"
#include "platform/PngFile.h"
#include "platform/TextCodec.h"
#include "platform/WindowCanvas.h"
#include "platform/sdl/QuietStderr.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/WindowPlace.h"

namespace sce {
namespace {

constexpr int kMinWindowWidth = 200, kMinWindowHeight = 150;
constexpr int kMaxWheelSteps = 10;
constexpr int kF4 = vk::kF1 + 3, kF10 = vk::kF1 + 9;

std::string BoxText(const std::string& sjis) {
  std::string utf8 = SjisToUtf8(sjis);
  utf8.erase(std::remove(utf8.begin(), utf8.end(), '\r'), utf8.end());
  return utf8;
}

class DefaultSignals {
 public:
  DefaultSignals() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGTERM, &dfl, &term_);
    sigaction(SIGINT, &dfl, &interrupt_);
  }
  ~DefaultSignals() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
  }
  DefaultSignals(const DefaultSignals&) = delete;
  DefaultSignals& operator=(const DefaultSignals&) = delete;

 private:
  struct sigaction term_ {}, interrupt_ {};
};

}  // namespace

SdlPlatform::SdlPlatform(const SdlOptions& options)
    : options_(options), canvas_(size_t(kScreenWidth) * kScreenHeight, 0) {
  // Some platforms start with text input on; an input method would then eat
  // Space and Enter during play.
  SDL_StopTextInput();
}

SdlPlatform::~SdlPlatform() {
  if (window_ && !fullscreen_ && !options_.windowPlacePath.empty()) {
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    // A window manager places a new window's frame where it is asked to, not
    // its inside: the frame's corner is what comes back next time.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
      place.x -= left;
      place.y -= top;
    }
    SaveWindowPlace(options_.windowPlacePath, place);
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SdlPlatform::TimeGetTime() {
  // Milliseconds of the monotonic clock, cut to 32 bits: like the system's
  // clock it is large from the start and wraps.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return uint32_t(ms.count());
}

void SdlPlatform::Sleep(uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

LocalTime SdlPlatform::GetLocalTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  localtime_r(&ts.tv_sec, &t);
  return LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_wday, t.tm_mday,
                   t.tm_hour,        t.tm_min,     t.tm_sec,  int(ts.tv_nsec / 1000000)};
}

bool SdlPlatform::CreateMainWindow(const std::string& titleSjis) {
  if (window_) return true;
  SDL_DisplayMode desktop{};
  bool haveDesktop = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
  // A desktop no larger than the picture gets a borderless window covering it;
  // a larger one a captioned window.
  bool borderless = haveDesktop && desktop.w <= kScreenWidth && desktop.h <= kScreenHeight;
  int factor = std::max(1, options_.scale);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (factor > 1 && (kScreenWidth * factor > usable.w || kScreenHeight * factor > usable.h)) --factor;
    if (factor != options_.scale && options_.scale > 1) {
      fprintf(stderr, "sce: --scale %d does not fit the screen (%d x %d usable); using --scale %d\n", options_.scale,
              usable.w, usable.h, factor);
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (borderless) flags |= SDL_WINDOW_BORDERLESS;
  if (options_.fullscreen || fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = kScreenWidth * factor, height = kScreenHeight * factor;
  // Where the player left the window last time, as long as it is still on a
  // screen; a --scale asked for sets the size.
  if (auto place = LoadWindowPlace(options_.windowPlacePath)) {
    SDL_Point centre{place->x + place->width / 2, place->y + place->height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds{};
      if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 || !SDL_PointInRect(&centre, &bounds)) continue;
      x = place->x;
      y = place->y;
      if (options_.scale == 0) {
        width = std::min(std::max(place->width, kMinWindowWidth), bounds.w);
        height = std::min(std::max(place->height, kMinWindowHeight), bounds.h);
      }
      break;
    }
  }
  window_ = SDL_CreateWindow(SjisToUtf8(titleSjis).c_str(), x, y, width, height, flags);
  if (!window_) {
    fprintf(stderr, "sce: cannot create the window: %s\n", SDL_GetError());
    return false;
  }
  fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  windowId_ = SDL_GetWindowID(window_);
  SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info{};
  if (renderer_) SDL_GetRendererInfo(renderer_, &info);
  const std::string rendererName = info.name ? info.name : "?";
  const bool software = IsSoftwareRenderer(renderer_);
  const bool wantSurface = options_.present == SdlPresent::WindowSurface ||
                           (options_.present == SdlPresent::Auto && (software || !renderer_));
  if (wantSurface && SwitchToWindowSurface()) {
    SDL_ShowWindow(window_);
    Draw(true);
    const char* driver = SDL_GetCurrentVideoDriver();
    Diag().Note(std::string("window: video driver ") + (driver ? driver : "?") + ", renderer " + rendererName +
                (software ? " (software)" : "") + ": presenting the changed rectangles through the window surface");
    return true;
  }
  if (renderer_) {
    // Bytes blue, green, red, alpha in memory on every machine: the back buffer's order.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (!texture_) {
    fprintf(stderr, "sce: cannot draw into the window: %s\n", SDL_GetError());
    return false;
  }
  // The back buffer's alpha bytes mean nothing on screen.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_UpdateTexture(texture_, nullptr, canvas_.data(), kScreenWidth * 4);
  SDL_ShowWindow(window_);
  Draw(true);
  const char* driver = SDL_GetCurrentVideoDriver();
  Diag().Note(std::string("window: video driver ") + (driver ? driver : "?") + ", renderer " + rendererName +
              (software ? " (software)" : "") + ": presenting through a streaming texture");
  return true;
}

bool SdlPlatform::SwitchToWindowSurface() {
  if (renderer_) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  // SDL's own framebuffer for the window (shared memory on X11), not a
  // texture behind the surface, which would bring back the whole-window copy.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window_)) {
    windowSurface_ = true;
    return true;
  }
  Diag().Note(std::string("window: no window surface (") + SDL_GetError() + "), drawing through a renderer");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  return false;
}

bool SdlPlatform::OutputSize(int& width, int& height) const {
  if (windowSurface_) return WindowSurfaceSize(window_, width, height);
  return renderer_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
}

Letterbox SdlPlatform::CurrentLetterbox() const {
  int w = kScreenWidth, h = kScreenHeight;
  if (!OutputSize(w, h)) w = kScreenWidth, h = kScreenHeight;
  return ComputeLetterbox(w, h, options_.scale);
}

void SdlPlatform::Draw(bool present) {
  needsRedraw_ = false;
  if (windowSurface_) {
    surfacePainter_.Paint(window_, canvas_.data(), kScreenRect, options_.scale, true);
    return;
  }
  if (!renderer_) return;
  Letterbox box = CurrentLetterbox();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetTextureScaleMode(texture_, box.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_Rect dst{box.dest.left, box.dest.top, box.dest.Width(), box.dest.Height()};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  if (present) SDL_RenderPresent(renderer_);
}

void SdlPlatform::Present(const FrameView& back, const Rect& placement, const Rect& invalid) {
  Rect area = invalid.Intersect(kScreenRect);
  if (area.IsEmpty()) return;
  PaintCanvas(canvas_.data(), back, placement, area);
  if (windowSurface_) {
    surfacePainter_.Paint(window_, canvas_.data(), area, options_.scale, false);
    return;
  }
  if (!texture_) return;
  SDL_Rect r{area.left, area.top, area.Width(), area.Height()};
  SDL_UpdateTexture(texture_, &r, canvas_.data() + size_t(area.top) * kScreenWidth + area.left, kScreenWidth * 4);
  Draw(true);
}

bool SdlPlatform::CaptureWindow(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (windowSurface_) {
    Draw(true);
    return ReadWindowSurface(window_, pixels, width, height);
  }
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  Draw(false);
  pixels.assign(size_t(width) * height, 0);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
  SDL_RenderPresent(renderer_);
  for (auto& p : pixels) p &= 0x00FFFFFFu;
  return ok;
}

// The canvas is the picture at its own size, before the window's scaling, so
// a screenshot is the game's 800 x 600 whatever the window's size.
bool SdlPlatform::WriteScreenshot(const std::string& path) {
  return WritePngRgb(path, canvas_.data(), kScreenWidth, kScreenHeight);
}

bool SdlPlatform::IsForeground() { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool SdlPlatform::SetFullscreen(bool on) {
  if (!window_) {
    // Taken over when the window is created.
    fullscreen_ = on;
    return true;
  }
  if (on == fullscreen_) return true;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Diag().Note(std::string("cannot switch the display mode: ") + SDL_GetError());
    return false;
  }
  fullscreen_ = on;
  Draw(true);
  return true;
}

void SdlPlatform::PushClose() {
  // One close request, however many ways SDL reports it in one drain.
  if (!queue_.empty() && queue_.back().type == Event::Type::Close) return;
  Event e;
  e.type = Event::Type::Close;
  queue_.push_back(e);
}

void SdlPlatform::PushMouse(Event::Type type, int windowX, int windowY) {
  // Window coordinates to output pixels (they differ on high-density screens),
  // then through the letterbox to the picture. Points on the bars are outside
  // the client area the engine knows and are dropped.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (!OutputSize(ow, oh) || ww <= 0 || wh <= 0) return;
  int ox = int(int64_t(windowX) * ow / ww), oy = int(int64_t(windowY) * oh / wh);
  Event e;
  e.type = type;
  if (!WindowToPicture(CurrentLetterbox(), ox, oy, e.x, e.y)) return;
  queue_.push_back(e);
}

void SdlPlatform::Translate(const SDL_Event& e) {
  if (gamepads_.Translate(e, queue_)) return;
  switch (e.type) {
    case SDL_QUIT: {
      // With quitting on the last window's close switched off, this is a
      // termination signal (SIGTERM, Ctrl+C): the process must end, saving
      // as on any quit. Asking would leave it unkillable when nobody
      // answers (a session logging out, a script stopping the game).
      Event ev;
      ev.type = Event::Type::Quit;
      queue_.push_back(ev);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.windowID != windowId_) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          PushClose();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          needsRedraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      int key = VirtualKeyFromSdl(e.key.keysym.sym);
      if (key == 0) break;
      Event ev;
      ev.key = key;
      // Keys with Alt held, and F10, are system keys (Alt+Enter switches the display mode).
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      ev.type = (alt || key == kF10) ? Event::Type::SysKeyDown : Event::Type::KeyDown;
      queue_.push_back(ev);
      // Alt+F4 closes the window when no window manager took it first.
      if (alt && key == kF4 && !e.key.repeat) PushClose();
      break;
    }
    case SDL_TEXTINPUT:
      if (textInput_) {
        Event ev;
        ev.type = Event::Type::TextInput;
        ev.text = e.text.text;
        queue_.push_back(ev);
      }
      break;
    case SDL_TEXTEDITING:
      if (textInput_) {
        Event ev;
        ev.type = Event::Type::TextEditing;
        ev.text = e.edit.text;
        queue_.push_back(ev);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.windowID == windowId_) PushMouse(Event::Type::MouseMove, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID == windowId_ && e.button.button == SDL_BUTTON_LEFT)
        PushMouse(Event::Type::LButtonDown, e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != windowId_) break;
      if (e.button.button == SDL_BUTTON_LEFT) PushMouse(Event::Type::LButtonUp, e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_RIGHT) PushMouse(Event::Type::RButtonUp, e.button.x, e.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.windowID != windowId_) break;
      int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      // One message per notch, as the engine turns each into one page key.
      int steps = std::min(std::abs(y), kMaxWheelSteps);
      for (int i = 0; i < steps; ++i) {
        Event ev;
        ev.type = Event::Type::MouseWheel;
        ev.wheel = y > 0 ? 1 : -1;
        queue_.push_back(ev);
      }
      break;
    }
    default:
      break;
  }
}

bool SdlPlatform::TakeSdlEvents() {
  // Everything the last pump gathered, and only that, so that one drain ends
  // even while input keeps arriving; taken as one batch so that a close
  // request reported twice in it is asked once.
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) Translate(e);
  if (needsRedraw_) Draw(true);
  return !queue_.empty();
}

void SdlPlatform::BeginPump() { SDL_PumpEvents(); }

bool SdlPlatform::PollEvent(Event& out) {
  if (queue_.empty() && !TakeSdlEvents()) return false;
  out = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void SdlPlatform::WaitForEvent(uint32_t timeoutMs) {
  if (!queue_.empty()) return;
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
  // Sleeps in the window system until an event arrives; the event stays queued for the next drain.
  SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(timeoutMs, INT32_MAX)));
}

bool SdlPlatform::IsKeyDown(int virtualKey) {
  if (virtualKey == vk::kLButton || virtualKey == vk::kRButton) {
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    return (buttons & (virtualKey == vk::kLButton ? SDL_BUTTON_LMASK : SDL_BUTTON_RMASK)) != 0;
  }
  int32_t codes[2];
  int n = SdlKeycodesForVirtualKey(virtualKey, codes);
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int i = 0; i < n; ++i) {
    SDL_Scancode sc = SDL_GetScancodeFromKey(codes[i]);
    if (sc > SDL_SCANCODE_UNKNOWN && sc < count && state[sc]) return true;
  }
  return false;
}

void SdlPlatform::StartTextInput() {
  textInput_ = true;
  SDL_StartTextInput();
}

void SdlPlatform::SetTextInputArea(const Rect& field) {
  Rect r = PictureToWindow(CurrentLetterbox(), field);
  // The letterbox is in output pixels; the input method counts in window
  // coordinates, which differ on a high-density display.
  int ow = 0, oh = 0, ww = 0, wh = 0;
  if (window_ && OutputSize(ow, oh) && ow > 0 && oh > 0) {
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0 && wh > 0 && (ww != ow || wh != oh))
      r = {int(int64_t(r.left) * ww / ow), int(int64_t(r.top) * wh / oh), int(int64_t(r.right) * ww / ow),
           int(int64_t(r.bottom) * wh / oh)};
  }
  textInputArea_ = r;
  SDL_Rect sr{r.left, r.top, r.Width(), r.Height()};
  SDL_SetTextInputRect(&sr);
}

void SdlPlatform::StopTextInput() {
  textInput_ = false;
  SDL_StopTextInput();
}

void SdlPlatform::CaptureBackdrop() {
  boxBackdrop_.resize(canvas_.size() * 4);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::memcpy(boxBackdrop_.data() + size_t(kScreenHeight - 1 - y) * kScreenWidth * 4,
                canvas_.data() + size_t(y) * kScreenWidth, size_t(kScreenWidth) * 4);
  }
}

void SdlPlatform::HandOnQuit(bool quitRequested) {
  if (!quitRequested) return;
  // The box or dialog took the termination request; hand it on to the engine.
  Event ev;
  ev.type = Event::Type::Quit;
  queue_.push_front(ev);
}

InWindowDialog& SdlPlatform::Dialog() {
  if (!dialog_) {
    dialog_ = std::make_unique<InWindowDialog>(*this, [this] {
      return FrameView{boxBackdrop_.data(), kScreenWidth, kScreenHeight};
    });
  }
  return *dialog_;
}

bool SdlPlatform::TextDialog(const TextDialogRequest& request, std::string& textSjis) {
  if (!window_) return request.cancelLabelSjis.empty();
  CaptureBackdrop();
  bool confirmed = Dialog().EditText(request, textSjis);
  HandOnQuit(Dialog().QuitRequested());
  return confirmed;
}

bool SdlPlatform::FaceDialog(std::string& faceSjis) {
  if (!window_) return false;
  CaptureBackdrop();
  bool chosen = Dialog().ChooseFace(Fonts().FixedPitchJapaneseFaces(), faceSjis);
  HandOnQuit(Dialog().QuitRequested());
  return chosen;
}

MessageBoxAnswer SdlPlatform::NativeMessageBox(const std::string& captionSjis, const std::string& textSjis,
                                               MessageBoxKind kind) {
  if (window_) {
    // Once the window is there, boxes are drawn inside it with the engine's
    // fonts: Japanese renders, full screen keeps working, and there is no
    // dependence on the desktop's own dialog tools. The box is shown over
    // the picture as it was when the box opened.
    CaptureBackdrop();
    if (!box_) {
      box_ = CreateInWindowMessageBox(*this, [this] {
        return FrameView{boxBackdrop_.data(), kScreenWidth, kScreenHeight};
      });
    }
    MessageBoxAnswer answer = box_->Show(captionSjis, textSjis, kind);
    if (box_->TakeCloseRequest()) {
      // The close request is the player's, not the box's: the engine sees it next.
      Event close;
      close.type = Event::Type::Close;
      queue_.push_front(close);
    }
    if (box_->QuitRequested()) box_.reset();
    HandOnQuit(box_ == nullptr);
    return answer;
  }
  std::string caption = BoxText(captionSjis), text = BoxText(textSjis);
  // SDL turns SIGTERM and Ctrl+C into a quit event that its own box never
  // reads; nothing is running yet that would need saving, so the signals end
  // the process at once while this box waits.
  DefaultSignals defaultSignals;
  if (kind == MessageBoxKind::YesNoQuestion) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "いいえ"},
    };
    SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                            window_,
                            caption.c_str(),
                            text.c_str(),
                            2,
                            buttons,
                            nullptr};
    int id = -1;
    if (SDL_ShowMessageBox(&data, &id) != 0) {
      // Without a box nothing was agreed to.
      Diag().Note(std::string("cannot show a message box: ") + SDL_GetError());
      return MessageBoxAnswer::No;
    }
    return id == 1 ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
  }
  Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                 : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
  if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), window_) != 0) {
    // The player still learns what happened.
    fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
  return MessageBoxAnswer::Ok;
}

std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& options, std::string* whyNot) {
  // The engine alone decides when to end: closing the last window must not
  // turn into a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A game that waits hours for a click is no reason to keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (options.verbose) SDL_LogSetAllPriority(SDL_LOG_PRIORITY_INFO);
  QuietStderr quiet(options.verbose);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (whyNot) *whyNot = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && *asked)) {
    // A player would wait for a window that never appears.
    if (whyNot) *whyNot = std::string("only the invisible \"") + driver + "\" video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::make_unique<SdlPlatform>(options);
}

AudioSink* SdlPlatform::Audio() {
  if (!audio_) audio_ = std::make_unique<SdlAudio>(Diag(), options_.audioDevice, options_.audioFrames);
  return audio_.get();
}

}  // namespace sce
