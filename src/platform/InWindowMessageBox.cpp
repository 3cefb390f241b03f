/*
 * Shows a modal message box inside the main window and returns the chosen answer. Show fills a
 * State with wrapped text, button labels and matching answers, then alternates between polling
 * events and redrawing until an answer is set. Render paints that State over the darkened backdrop
 * and records the button rectangles in layout_, which Show uses to find the button under the
 * mouse; the first render therefore comes before the event loop. At the end the covered picture is
 * presented again.
 */
#include "platform/InWindowMessageBox.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/BoxDrawing.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

constexpr int kFontHeight = 16;
constexpr int kLineHeight = 20;
constexpr int kPad = 16;
constexpr int kCaptionHeight = 26;
constexpr int kButtonWidth = 96, kButtonHeight = 28, kButtonGap = 20;
constexpr int kMinBoxWidth = 280, kMaxTextWidth = 640;

// Colours as 0xRRGGBB.
constexpr uint32_t kBoxColour = 0xF2F2F2, kBorderColour = 0x303030, kTextColour = 0x101010, kButtonColour = 0xDDDDDD,
                   kButtonHot = 0xFFFFFF, kButtonPressed = 0xBBBBBB;

// Also used for the frame of the focused button, so the box keeps one accent colour.
uint32_t CaptionColour(MessageBoxKind kind) {
  switch (kind) {
    case MessageBoxKind::Error:
      return 0x8C2A2A;
    case MessageBoxKind::Warning:
      return 0x8A6A10;
    default:
      return 0x2F4F7F;
  }
}

}  // namespace

// Everything Render needs for one box. labels and answers run in parallel: focus and pressed index
// both, and pressed is -1 while no button is held.
struct InWindowMessageBox::State {
  std::string caption;
  std::vector<std::string> lines;
  std::vector<std::string> labels;
  std::vector<MessageBoxAnswer> answers;
  MessageBoxKind kind = MessageBoxKind::Information;
  int focus = 0;
  int pressed = -1;
};

InWindowMessageBox::InWindowMessageBox(Platform& platform, std::function<FrameView()> backdrop)
    : platform_(platform), backdrop_(std::move(backdrop)) {}

InWindowMessageBox::~InWindowMessageBox() = default;

void InWindowMessageBox::PresentFrame(const uint8_t* bits) {
  platform_.Present(FrameView{bits, kScreenWidth, kScreenHeight}, kScreenRect, kScreenRect);
}

void InWindowMessageBox::Render(const State& s) {
  FrameView back = backdrop_ ? backdrop_() : FrameView{};
  DarkenedBackdrop(frame_, back.bits, back.width, back.height);

  // The caption counts with extra padding on both sides. Without a font the text has width 0 and
  // the buttons alone set the size.
  int textWidth = font_ ? font_->Extent(s.caption).width + 2 * kPad : 0;
  for (const auto& l : s.lines) textWidth = std::max(textWidth, font_ ? font_->Extent(l).width : 0);
  int buttonsWidth = static_cast<int>(s.labels.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  // Two buttons take 2 * (96 + 20) - 20 = 212 pixels; with padding that is 244, so a short
  // question gets the minimum width of 280. The upper limit keeps a margin of 10 pixels on each
  // side of the screen.
  int boxW = std::clamp(std::max(textWidth, buttonsWidth) + 2 * kPad, kMinBoxWidth, kScreenWidth - 20);
  int boxH = kCaptionHeight + kPad + static_cast<int>(s.lines.size()) * kLineHeight + kPad + kButtonHeight + kPad;
  boxH = std::min(boxH, kScreenHeight - 20);
  Rect box{(kScreenWidth - boxW) / 2, (kScreenHeight - boxH) / 2, 0, 0};
  box.right = box.left + boxW;
  box.bottom = box.top + boxH;
  layout_.box = box;

  BoxFill(frame_, box, kBoxColour);
  BoxFill(frame_, {box.left, box.top, box.right, box.top + kCaptionHeight}, CaptionColour(s.kind));
  BoxFrame(frame_, box, 1, kBorderColour);
  if (font_) {
    int textTop = (kCaptionHeight - font_->Metrics().height) / 2;
    BoxText(frame_, *font_, s.caption, box.left + kPad / 2, box.top + textTop, 0xFFFFFF);
    int y = box.top + kCaptionHeight + kPad;
    for (const auto& l : s.lines) {
      // The height was limited above, so a long message may not fit; lines that would run into the
      // button row are left out.
      if (y + kLineHeight > box.bottom - kButtonHeight - kPad) break;
      BoxText(frame_, *font_, l, box.left + kPad, y, kTextColour);
      y += kLineHeight;
    }
  }

  // layout_ persists between renders and boxes, so old rectangles have to go before new ones are
  // appended.
  layout_.buttons.clear();
  int bx = box.left + (boxW - buttonsWidth) / 2;
  int by = box.bottom - kPad - kButtonHeight;
  for (size_t i = 0; i < s.labels.size(); ++i) {
    Rect b{bx, by, bx + kButtonWidth, by + kButtonHeight};
    layout_.buttons.push_back(b);
    bool focused = static_cast<int>(i) == s.focus;
    // The pressed look wins over the focused one, since pressing a button also focuses it.
    BoxFill(frame_, b, s.pressed == static_cast<int>(i) ? kButtonPressed : focused ? kButtonHot : kButtonColour);
    BoxFrame(frame_, b, focused ? 2 : 1, focused ? CaptionColour(s.kind) : kBorderColour);
    if (font_) {
      TextExtent e = font_->Extent(s.labels[i]);
      BoxText(frame_, *font_, s.labels[i], b.left + (kButtonWidth - e.width) / 2,
              b.top + (kButtonHeight - e.height) / 2, kTextColour);
    }
    bx += kButtonWidth + kButtonGap;
  }
}

MessageBoxAnswer InWindowMessageBox::Show(const std::string& captionSjis, const std::string& textSjis,
                                          MessageBoxKind kind) {
  if (!font_) font_ = platform_.Fonts().CreateFont({kFontHeight, false, false, Utf8ToSjis("ＭＳ ゴシック")});
  quitRequested_ = false;
  State s;
  s.caption = captionSjis;
  s.kind = kind;
  // Wrapping needs the font for measuring, so this comes after its creation.
  s.lines = WrapBoxLines(font_.get(), textSjis, kMaxTextWidth);
  if (kind == MessageBoxKind::YesNoQuestion) {
    s.labels = {Utf8ToSjis("はい"), Utf8ToSjis("いいえ")};
    s.answers = {MessageBoxAnswer::Yes, MessageBoxAnswer::No};
  } else {
    s.labels = {"OK"};
    s.answers = {MessageBoxAnswer::Ok};
  }
  // The last answer stands for Escape, Close and Quit: No for a question, Ok for a box with a
  // single button. A new kind of box must keep its declining answer last.
  const MessageBoxAnswer negative = s.answers.back();
  const int count = static_cast<int>(s.labels.size());
  auto buttonAt = [&](int x, int y) {
    for (int i = 0; i < static_cast<int>(layout_.buttons.size()); ++i) {
      if (layout_.buttons[i].Contains(x, y)) return i;
    }
    return -1;
  };

  std::optional<MessageBoxAnswer> answer;
  Render(s);
  PresentFrame(frame_.data());
  while (!answer) {
    platform_.BeginPump();
    bool changed = false;
    Event e;
    while (!answer && platform_.PollEvent(e)) {
      switch (e.type) {
        case Event::Type::KeyDown:
          if (e.key == vk::kReturn || e.key == vk::kSpace) {
            // focus starts at 0, so Enter or Space without any other input gives Yes or Ok.
            answer = s.answers[s.focus];
          } else if (e.key == vk::kEscape) {
            answer = negative;
          } else if (e.key == vk::kLeft || e.key == vk::kRight || e.key == vk::kTab) {
            // Left adds count - 1 instead of subtracting 1, which keeps the value from going
            // negative: with two buttons and focus 0, (0 + 1) % 2 = 1. With one button the focus
            // stays at 0.
            s.focus = (s.focus + (e.key == vk::kLeft ? count - 1 : 1)) % count;
            changed = true;
          } else if (kind == MessageBoxKind::YesNoQuestion && (e.key == 'Y' || e.key == 'N')) {
            answer = e.key == 'Y' ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
          }
          break;
        case Event::Type::MouseMove:
          // Focus follows the mouse but stays put between buttons; comparing with the current
          // focus avoids a redraw for each small movement.
          if (int b = buttonAt(e.x, e.y); b >= 0 && b != s.focus) {
            s.focus = b;
            changed = true;
          }
          break;
        case Event::Type::LButtonDown:
          s.pressed = buttonAt(e.x, e.y);
          if (s.pressed >= 0) s.focus = s.pressed;
          changed = true;
          break;
        case Event::Type::LButtonUp: {
          int b = buttonAt(e.x, e.y);
          // Press and release must hit the same button; the test for b >= 0 keeps a click that
          // began and ended outside the buttons, both -1, from indexing answers.
          if (b >= 0 && b == s.pressed) answer = s.answers[b];
          s.pressed = -1;
          changed = true;
          break;
        }
        case Event::Type::Close:
          // Show resets quitRequested_ when it starts but leaves this flag alone, so a later box
          // does not wipe out an earlier close request.
          closeRequested_ = true;
          answer = negative;
          break;
        case Event::Type::Quit:
          quitRequested_ = true;
          answer = negative;
          break;
        default:
          break;
      }
    }
    // Skips the redraw, as the box is about to disappear.
    if (answer) break;
    if (changed) {
      Render(s);
      PresentFrame(frame_.data());
    } else {
      platform_.WaitForEvent(50);
    }
  }

  // Show the picture the box covered again.
  FrameView back = backdrop_ ? backdrop_() : FrameView{};
  // The backdrop is reused only at exact screen size, because PresentFrame passes on a bare
  // pointer and assumes those dimensions. Otherwise the frame is cleared so that the box does not
  // stay visible.
  if (back.bits && back.width == kScreenWidth && back.height == kScreenHeight) {
    PresentFrame(back.bits);
  } else {
    frame_.assign(frame_.size(), 0);
    PresentFrame(frame_.data());
  }
  return *answer;
}

std::unique_ptr<InWindowMessageBox> CreateInWindowMessageBox(Platform& platform, std::function<FrameView()> backdrop) {
  return std::make_unique<InWindowMessageBox>(platform, std::move(backdrop));
}

}  // namespace sce
