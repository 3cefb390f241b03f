// The in-window message box answered by keys and mouse through a fake window.
#include <gtest/gtest.h>

#include "FakeWindow.h"
#include "platform/InWindowMessageBox.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

Event Key(int k) { return {Event::Type::KeyDown, k}; }
Event Mouse(Event::Type t, int x, int y) { return {t, 0, x, y}; }

struct Fixture {
  FakeWindow window;
  std::vector<uint8_t> backdrop = std::vector<uint8_t>(kScreenWidth * kScreenHeight * 4, 200);
  std::unique_ptr<InWindowMessageBox> box = CreateInWindowMessageBox(window, [this] {
    return FrameView{backdrop.data(), kScreenWidth, kScreenHeight};
  });
};

TEST(InWindowMessageBoxTest, KeysAnswer) {
  struct Case {
    MessageBoxKind kind;
    std::vector<int> keys;
    MessageBoxAnswer expected;
  } cases[] = {
      {MessageBoxKind::YesNoQuestion, {vk::kReturn}, MessageBoxAnswer::Yes},
      {MessageBoxKind::YesNoQuestion, {vk::kSpace}, MessageBoxAnswer::Yes},
      {MessageBoxKind::YesNoQuestion, {vk::kRight, vk::kReturn}, MessageBoxAnswer::No},
      {MessageBoxKind::YesNoQuestion, {vk::kTab, vk::kTab, vk::kReturn}, MessageBoxAnswer::Yes},
      {MessageBoxKind::YesNoQuestion, {vk::kLeft, vk::kReturn}, MessageBoxAnswer::No},
      {MessageBoxKind::YesNoQuestion, {vk::kEscape}, MessageBoxAnswer::No},
      {MessageBoxKind::YesNoQuestion, {'N'}, MessageBoxAnswer::No},
      {MessageBoxKind::YesNoQuestion, {vk::kRight, 'Y'}, MessageBoxAnswer::Yes},
      {MessageBoxKind::Error, {'N', vk::kReturn}, MessageBoxAnswer::Ok},
      {MessageBoxKind::Information, {vk::kEscape}, MessageBoxAnswer::Ok},
  };
  for (const auto& c : cases) {
    Fixture f;
    for (int k : c.keys) f.window.events.push_back(Key(k));
    EXPECT_EQ(f.box->Show("caption", "text", c.kind), c.expected) << c.keys.size();
    EXPECT_TRUE(f.window.events.empty()) << "every key was read";
  }
}

TEST(InWindowMessageBoxTest, MouseAnswersOnTheButtonReleasedOver) {
  Fixture f;
  // Lay the box out once to learn where its buttons are.
  f.window.events.push_back(Key(vk::kEscape));
  f.box->Show("c", "t", MessageBoxKind::YesNoQuestion);
  auto buttons = f.box->LastLayout().buttons;
  ASSERT_EQ(buttons.size(), 2u);
  auto mid = [](const Rect& r) { return std::pair{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  auto [yx, yy] = mid(buttons[0]);
  auto [nx, ny] = mid(buttons[1]);

  // Pressed on Yes but released on No: no answer; then a proper click on No.
  f.window.events = {Mouse(Event::Type::LButtonDown, yx, yy), Mouse(Event::Type::LButtonUp, nx, ny),
                     Mouse(Event::Type::LButtonUp, 5, 5),     Mouse(Event::Type::LButtonDown, nx, ny),
                     Mouse(Event::Type::LButtonUp, nx, ny),   Key(vk::kReturn)};
  EXPECT_EQ(f.box->Show("c", "t", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::No);
  EXPECT_EQ(f.window.events.size(), 1u);

  // Hovering moves the focus, so Enter then answers the button under the mouse.
  f.window.events = {Mouse(Event::Type::MouseMove, nx, ny), Key(vk::kReturn)};
  EXPECT_EQ(f.box->Show("c", "t", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::No);
  f.window.events = {Mouse(Event::Type::LButtonDown, yx, yy), Mouse(Event::Type::LButtonUp, yx, yy)};
  EXPECT_EQ(f.box->Show("c", "t", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::Yes);
}

// Close and quit answer the box as No; neither is lost: the quit is kept, and
// the close request (Alt+F4 while a box is up) is handed back once, so the
// platform can pass it on to the engine.
TEST(InWindowMessageBoxTest, CloseAndQuitAnswerNo) {
  Fixture f;
  f.window.events = {{Event::Type::Close}};
  EXPECT_EQ(f.box->Show("c", "t", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::No);
  EXPECT_FALSE(f.box->QuitRequested());
  EXPECT_TRUE(f.box->TakeCloseRequest());
  EXPECT_FALSE(f.box->TakeCloseRequest());
  f.window.events = {{Event::Type::Quit}};
  EXPECT_EQ(f.box->Show("c", "t", MessageBoxKind::YesNoQuestion), MessageBoxAnswer::No);
  EXPECT_TRUE(f.box->QuitRequested());
}

TEST(InWindowMessageBoxTest, DrawsTextOverTheDimmedPictureAndRestoresIt) {
  Fixture f;
  f.window.events = {Key(vk::kReturn)};
  std::string text = Utf8ToSjis("ゲームを終了しますか？\n二行目のテキスト");
  f.window.Platform::SetMessageBoxPresenter(f.box.get());
  EXPECT_EQ(f.window.MessageBox(Utf8ToSjis("確認"), text, MessageBoxKind::YesNoQuestion), MessageBoxAnswer::Yes);
  EXPECT_EQ(f.window.nativeBoxes, 0);
  ASSERT_GE(f.window.frames.size(), 2u);
  const auto& shown = f.window.frames.front();
  Rect box = f.box->LastLayout().box;
  auto pixel = [&](int x, int y) { return shown.data() + (static_cast<size_t>(599 - y) * 800 + x) * 4; };
  // Outside the box: the picture at half brightness.
  EXPECT_EQ(pixel(2, 2)[0], 100);
  EXPECT_EQ(pixel(799, 599)[2], 100);
  // Inside the text area of both lines there is dark ink.
  for (int line = 0; line < 2; ++line) {
    int dark = 0;
    for (int y = box.top + 42 + line * 20; y < box.top + 58 + line * 20; ++y) {
      for (int x = box.left + 16; x < box.right - 16; ++x) dark += pixel(x, y)[1] < 80;
    }
    EXPECT_GT(dark, 40) << line;
  }
  // The last frame shows the picture again as it was.
  EXPECT_EQ(f.window.frames.back(), f.backdrop);
}

}  // namespace
}  // namespace sce
