// The SDL backend on SDL's off-screen video driver: what the window shows
// after Present, the letterbox, SDL input turned into window messages, the
// wait that sleeps, and the box drawn inside the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/TextCodec.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

using Clock = std::chrono::steady_clock;

// A back buffer as the compositor holds it: rows bottom-up, bytes B, G, R, A.
struct BackBuffer {
  int width = kScreenWidth, height = kScreenHeight;
  std::vector<uint8_t> bits = std::vector<uint8_t>(size_t(kScreenWidth) * kScreenHeight * 4);
  void Set(int x, int y, uint32_t rgb) {
    uint8_t* p = bits.data() + (size_t(height - 1 - y) * width + x) * 4;
    p[0] = rgb & 0xFF;
    p[1] = (rgb >> 8) & 0xFF;
    p[2] = (rgb >> 16) & 0xFF;
    p[3] = 0x7F;  // alpha means nothing on screen
  }
  FrameView View() const { return FrameView{bits.data(), width, height}; }
};

uint32_t Pattern(int x, int y) { return 0x400000u | uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF); }

// Every test runs on both ways of painting the window.
class SdlPlatformTest : public ::testing::TestWithParam<SdlPresent> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlOptions options;
    options.present = GetParam();
    std::unique_ptr<Platform> p = CreateSdlPlatform(options);
    ASSERT_TRUE(p) << SDL_GetError();
    platform.reset(static_cast<SdlPlatform*>(p.release()));
    ASSERT_TRUE(platform->CreateMainWindow(Utf8ToSjis("テスト画面")));
    ASSERT_EQ(platform->UsesWindowSurface(), GetParam() == SdlPresent::WindowSurface);
    Drain();
  }

  std::vector<Event> Drain() {
    std::vector<Event> out;
    platform->BeginPump();
    Event e;
    while (platform->PollEvent(e)) out.push_back(e);
    return out;
  }

  uint32_t WindowId() const { return SDL_GetWindowID(platform->Window()); }

  void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }

  void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = WindowId();
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  // Resizes the window; false when the driver keeps its size.
  bool Resize(int w, int h) {
    SDL_SetWindowSize(platform->Window(), w, h);
    Drain();
    std::vector<uint32_t> px;
    int cw = 0, ch = 0;
    return platform->CaptureWindow(px, cw, ch) && cw == w && ch == h;
  }

  std::unique_ptr<SdlPlatform> platform;
};

TEST_P(SdlPlatformTest, WindowShowsTheBackBufferAtItsPlacementAndBlackElsewhere) {
  EXPECT_STREQ(SDL_GetWindowTitle(platform->Window()), "テスト画面");
  BackBuffer back;
  for (int y = 0; y < back.height; ++y)
    for (int x = 0; x < back.width; ++x) back.Set(x, y, Pattern(x, y));
  // Shifted right and down: the top and left strips are not covered.
  const Rect placement{100, 50, 900, 650};
  platform->Present(back.View(), placement, kScreenRect);

  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(platform->CaptureWindow(px, w, h));
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t want = placement.Contains(x, y) ? Pattern(x - placement.left, y - placement.top) : 0;
      if (px[size_t(y) * w + x] != want && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << px[size_t(y) * w + x] << " not " << want;
    }
  }
  EXPECT_EQ(wrong, 0);

  // Only the invalidated rectangle is repainted.
  BackBuffer white;
  for (int y = 0; y < white.height; ++y)
    for (int x = 0; x < white.width; ++x) white.Set(x, y, 0xFFFFFF);
  platform->Present(white.View(), kScreenRect, Rect{300, 200, 310, 205});
  ASSERT_TRUE(platform->CaptureWindow(px, w, h));
  EXPECT_EQ(px[size_t(200) * w + 300], 0xFFFFFFu);
  EXPECT_EQ(px[size_t(204) * w + 309], 0xFFFFFFu);
  EXPECT_EQ(px[size_t(205) * w + 309], Pattern(209, 155));
  EXPECT_EQ(px[size_t(200) * w + 310], Pattern(210, 150));
  EXPECT_EQ(px[size_t(10) * w + 10], 0u);

  // No back buffer at all: the region goes black.
  platform->Present(FrameView{}, kScreenRect, Rect{300, 200, 301, 201});
  ASSERT_TRUE(platform->CaptureWindow(px, w, h));
  EXPECT_EQ(px[size_t(200) * w + 300], 0u);
}

TEST_P(SdlPlatformTest, ResizedWindowLetterboxesThePictureAndMapsTheMouseBack) {
  BackBuffer back;  // left half red, right half blue
  for (int y = 0; y < back.height; ++y)
    for (int x = 0; x < back.width; ++x) back.Set(x, y, x < 400 ? 0xFF0000 : 0x0000FF);
  platform->Present(back.View(), kScreenRect, kScreenRect);
  if (!Resize(1100, 600)) GTEST_SKIP() << "this SDL video driver does not resize windows";

  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(platform->CaptureWindow(px, w, h));
  // 1100 x 600: the picture is 800 x 600 at (150, 0), bars left and right.
  EXPECT_EQ(platform->CurrentLetterbox().dest, (Rect{150, 0, 950, 600}));
  EXPECT_EQ(px[size_t(300) * w + 149], 0u) << "left bar";
  EXPECT_EQ(px[size_t(300) * w + 950], 0u) << "right bar";
  EXPECT_EQ(px[size_t(300) * w + 150], 0xFF0000u);
  EXPECT_EQ(px[size_t(300) * w + 949], 0x0000FFu);

  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 0);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 949, 599);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 300);  // on a bar: not in the client area
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 550, 300);
  auto events = Drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Event::Type::LButtonDown);
  EXPECT_EQ(events[0].x, 0);
  EXPECT_EQ(events[0].y, 0);
  EXPECT_EQ(events[1].type, Event::Type::LButtonUp);
  EXPECT_EQ(events[1].x, 799);
  EXPECT_EQ(events[1].y, 599);
  EXPECT_EQ(events[2].type, Event::Type::RButtonUp);
  EXPECT_EQ(events[2].x, 400);
  EXPECT_EQ(events[2].y, 300);

  // Twice the size: smooth scaling keeps the flat areas' colours.
  ASSERT_TRUE(Resize(1600, 1200));
  ASSERT_TRUE(platform->CaptureWindow(px, w, h));
  EXPECT_EQ(px[size_t(600) * w + 100], 0xFF0000u);
  EXPECT_EQ(px[size_t(600) * w + 1500], 0x0000FFu);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 801, 1199);
  events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].x, 400);
  EXPECT_EQ(events[0].y, 599);
}

// A small present into a scaled window paints the same pixels as painting
// the whole picture again: exactly (blocks of 2 x 2) at a whole multiple, and
// through the same smoothing at a fractional size.
TEST_P(SdlPlatformTest, APartialPresentIntoAScaledWindowMatchesAWholeOne) {
  for (int scale : {1, 0}) {
    SCOPED_TRACE(scale);
    SdlOptions options;
    options.present = GetParam();
    options.scale = scale;
    platform.reset();
    std::unique_ptr<Platform> p = CreateSdlPlatform(options);
    ASSERT_TRUE(p);
    platform.reset(static_cast<SdlPlatform*>(p.release()));
    ASSERT_TRUE(platform->CreateMainWindow("scaled"));
    BackBuffer back;
    for (int y = 0; y < back.height; ++y)
      for (int x = 0; x < back.width; ++x) back.Set(x, y, Pattern(x, y));
    platform->Present(back.View(), kScreenRect, kScreenRect);
    if (!Resize(scale == 1 ? 1600 : 1000, scale == 1 ? 1200 : 700))
      GTEST_SKIP() << "this SDL video driver does not resize windows";
    for (int y = 280; y < 330; ++y)
      for (int x = 390; x < 420; ++x) back.Set(x, y, 0xFFFFFF);
    platform->Present(back.View(), kScreenRect, Rect{390, 280, 420, 330});
    std::vector<uint32_t> partial, whole;
    int w = 0, h = 0;
    ASSERT_TRUE(platform->CaptureWindow(partial, w, h));
    if (scale == 1) {
      ASSERT_EQ(w, 1600);
      int wrong = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int px = x / 2, py = y / 2;
          uint32_t want = (px >= 390 && px < 420 && py >= 280 && py < 330) ? 0xFFFFFF : Pattern(px, py);
          if (partial[size_t(y) * w + x] != want && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
      EXPECT_EQ(wrong, 0);
    }
    platform->Present(back.View(), kScreenRect, kScreenRect);
    ASSERT_TRUE(platform->CaptureWindow(whole, w, h));
    EXPECT_TRUE(partial == whole);
  }
}

TEST_P(SdlPlatformTest, SdlInputBecomesWindowMessages) {
  PushKey(SDLK_a);
  PushKey(SDLK_5);
  PushKey(SDLK_RETURN, KMOD_LALT);  // Alt+Enter: a system key
  PushKey(SDLK_KP_ENTER);
  PushKey(SDLK_F12);
  PushKey(SDLK_PAGEDOWN);
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_LCTRL, KMOD_LCTRL);
  PushKey(SDLK_VOLUMEUP);  // no virtual key: dropped
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = WindowId();
  e.wheel.y = -2;  // two notches towards the user
  SDL_PushEvent(&e);
  e.wheel.y = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other sign
  SDL_PushEvent(&e);
  // A close request reported twice in one drain is asked once; a termination
  // signal (SDL_QUIT) ends the process without a question.
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = WindowId();
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);

  using T = Event::Type;
  const std::vector<std::pair<T, int>> want = {
      {T::KeyDown, 'A'},   {T::KeyDown, '5'}, {T::SysKeyDown, 13}, {T::KeyDown, 13},    {T::KeyDown, 123},
      {T::KeyDown, 34},    {T::KeyDown, 27},  {T::KeyDown, 17},    {T::MouseWheel, -1}, {T::MouseWheel, -1},
      {T::MouseWheel, -1}, {T::Close, 0},     {T::Quit, 0},
  };
  auto events = Drain();
  ASSERT_EQ(events.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(events[i].type, want[i].first) << "event " << i;
    EXPECT_EQ(events[i].type == T::MouseWheel ? events[i].wheel : events[i].key, want[i].second) << "event " << i;
  }

  // Alt+F4 closes the window when no window manager took it.
  PushKey(SDLK_F4, KMOD_LALT);
  events = Drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, T::SysKeyDown);
  EXPECT_EQ(events[1].type, T::Close);
}

TEST_P(SdlPlatformTest, TextArrivesOnlyWhileTextInputIsOn) {
  EXPECT_FALSE(SDL_IsTextInputActive()) << "text input must be off during play";
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = WindowId();
  std::strcpy(e.text.text, "あ");
  SDL_PushEvent(&e);
  EXPECT_TRUE(Drain().empty());

  platform->StartTextInput();
  SDL_PushEvent(&e);
  auto events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Event::Type::TextInput);
  EXPECT_EQ(events[0].text, "あ");
  platform->StopTextInput();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

// A gamepad plugged in while the game runs (SDL's virtual joystick) is
// opened, its buttons become PadButton messages, and unplugged it is closed.
TEST_P(SdlPlatformTest, GamepadsAreHotPluggedAndTheirButtonsBecomeMessages) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc desc;
  std::memset(&desc, 0, sizeof desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index)) << "a virtual game controller has a mapping";
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  Drain();
  EXPECT_EQ(platform->GamepadsOpen(), 1);
  std::vector<int> pressed;
  for (int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}) {
    SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
    for (const Event& e : Drain())
      if (e.type == Event::Type::PadButton) pressed.push_back(e.key);
    SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
    for (const Event& e : Drain()) EXPECT_NE(e.type, Event::Type::PadButton) << "a release is no press";
  }
  EXPECT_EQ(pressed, (std::vector<int>{pad::kA, pad::kDpadDown, pad::kRightShoulder}));
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  Drain();
  EXPECT_EQ(platform->GamepadsOpen(), 0);
}

// The input method's candidate window goes beside the dialog's text field,
// wherever the letterbox puts the picture.
TEST_P(SdlPlatformTest, TheInputMethodIsToldWhereTheTextFieldIs) {
  const Rect field{100, 200, 300, 230};
  platform->SetTextInputArea(field);
  EXPECT_EQ(platform->TextInputArea(), field);
  if (!Resize(1100, 600)) GTEST_SKIP() << "this SDL video driver does not resize windows";
  platform->SetTextInputArea(field);
  EXPECT_EQ(platform->TextInputArea(), (Rect{250, 200, 450, 230}));
  // The dialog tells it where its field is.
  platform->SetTextInputArea({});
  std::string text;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = WindowId();
  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  SDL_PushEvent(&e);
  TextDialogRequest request;
  request.captionSjis = "name";
  ASSERT_TRUE(platform->TextDialog(request, text));
  EXPECT_FALSE(platform->TextInputArea().IsEmpty());
  EXPECT_GE(platform->TextInputArea().left, 150);
  EXPECT_LE(platform->TextInputArea().right, 950);
}

TEST_P(SdlPlatformTest, WaitForEventSleepsUntilAnEventOrTheTimeout) {
  auto t0 = Clock::now();
  platform->WaitForEvent(80);
  EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(70));

  // An event from another thread ends the wait early and is still delivered.
  std::thread pusher([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PushKey(SDLK_SPACE);
  });
  t0 = Clock::now();
  platform->WaitForEvent(10000);
  auto waited = Clock::now() - t0;
  pusher.join();
  EXPECT_LT(waited, std::chrono::milliseconds(5000));
  auto events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, vk::kSpace);

  // Pending input: no wait at all.
  PushKey(SDLK_SPACE);
  t0 = Clock::now();
  platform->WaitForEvent(10000);
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(5000));
  EXPECT_EQ(Drain().size(), 1u);
}

TEST_P(SdlPlatformTest, MessageBoxIsDrawnInTheWindowAndGivesThePictureBack) {
  test::TempDir dir("sdl_box");
  ASSERT_TRUE(platform->Diag().OpenLog(dir / "log.txt"));
  BackBuffer green;
  for (int y = 0; y < green.height; ++y)
    for (int x = 0; x < green.width; ++x) green.Set(x, y, 0x00A000);
  platform->Present(green.View(), kScreenRect, kScreenRect);

  PushKey(SDLK_n);
  EXPECT_EQ(
      platform->MessageBox(Utf8ToSjis("終了"), Utf8ToSjis("ゲームを終了しますか？"), MessageBoxKind::YesNoQuestion),
      MessageBoxAnswer::No);
  PushKey(SDLK_RETURN);  // the first button, Yes, has the focus
  EXPECT_EQ(
      platform->MessageBox(Utf8ToSjis("終了"), Utf8ToSjis("ゲームを終了しますか？"), MessageBoxKind::YesNoQuestion),
      MessageBoxAnswer::Yes);
  PushKey(SDLK_ESCAPE);
  EXPECT_EQ(platform->MessageBox("Error", Utf8ToSjis("読めません"), MessageBoxKind::Error), MessageBoxAnswer::Ok);

  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(platform->CaptureWindow(px, w, h));
  EXPECT_EQ(std::count(px.begin(), px.end(), 0x00A000u), 800 * 600) << "the picture under the box is back";

  // A termination signal while a question is open: answered No, and the
  // engine still gets the request to end.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(platform->MessageBox("QuickSave", "?", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::No);
  auto events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Event::Type::Quit);
  platform->Diag().OpenLog(dir / "other.txt");  // closes the first log
  EXPECT_EQ(test::ReadText(dir / "log.txt"),
            "box\t終了\tゲームを終了しますか？\tno\n"
            "box\t終了\tゲームを終了しますか？\tyes\n"
            "box\tError\t読めません\tok\n"
            "box\tQuickSave\t?\tno\n");
}

TEST_P(SdlPlatformTest, ClockAndLocalTime) {
  uint32_t a = platform->TimeGetTime();
  platform->Sleep(20);
  uint32_t b = platform->TimeGetTime();
  EXPECT_GE(b - a, 20u);
  EXPECT_LT(b - a, 5000u);
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  LocalTime lt = platform->GetLocalTime();
  EXPECT_EQ(lt.year, t.tm_year + 1900);
  EXPECT_EQ(lt.month, t.tm_mon + 1);
  EXPECT_EQ(lt.dayOfWeek, t.tm_wday);
  EXPECT_GE(lt.milliseconds, 0);
  EXPECT_LT(lt.milliseconds, 1000);
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlPlatformTest, ::testing::Values(SdlPresent::Texture, SdlPresent::WindowSurface),
                         [](const ::testing::TestParamInfo<SdlPresent>& info) {
                           return info.param == SdlPresent::Texture ? "Texture" : "WindowSurface";
                         });

}  // namespace
}  // namespace sce
