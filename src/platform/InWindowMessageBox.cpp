#include "platform/InWindowMessageBox.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/ShiftJis.h"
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

int CoverageToAlpha(int level) { return level >= 64 ? 255 : level * 4; }

// The frame is 800 x 600, bottom-up, blue green red alpha.
uint8_t* PixelAt(std::vector<uint8_t>& f, int x, int y) {
  return f.data() + (static_cast<size_t>(kScreenHeight - 1 - y) * kScreenWidth + x) * 4;
}

void Fill(std::vector<uint8_t>& f, Rect r, uint32_t rgb) {
  r = r.Intersect(kScreenRect);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = PixelAt(f, r.left, y);
    for (int x = r.left; x < r.right; ++x, p += 4) {
      p[0] = rgb & 0xFF;
      p[1] = (rgb >> 8) & 0xFF;
      p[2] = (rgb >> 16) & 0xFF;
      p[3] = 255;
    }
  }
}

void Frame(std::vector<uint8_t>& f, const Rect& r, int width, uint32_t rgb) {
  Fill(f, {r.left, r.top, r.right, r.top + width}, rgb);
  Fill(f, {r.left, r.bottom - width, r.right, r.bottom}, rgb);
  Fill(f, {r.left, r.top, r.left + width, r.bottom}, rgb);
  Fill(f, {r.right - width, r.top, r.right, r.bottom}, rgb);
}

void DrawText(std::vector<uint8_t>& f, Font& font, std::string_view sjis, int x, int y, uint32_t rgb) {
  const int ascent = font.Metrics().ascent;
  const int c[3] = {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                    static_cast<int>((rgb >> 16) & 0xFF)};
  int pen = x;
  for (size_t i = 0; i < sjis.size();) {
    size_t len = CharLength(sjis, i);
    uint32_t code = static_cast<uint8_t>(sjis[i]);
    if (len == 2) code = code * 256 + static_cast<uint8_t>(sjis[i + 1]);
    i += len;
    const GlyphCoverage* g = font.Glyph(code);
    if (!g) continue;
    const int left = pen + g->originX, top = y + ascent - g->originY;
    for (int gy = 0; gy < g->boxHeight; ++gy) {
      int py = top + gy;
      if (py < 0 || py >= kScreenHeight) continue;
      for (int gx = 0; gx < g->boxWidth; ++gx) {
        int px = left + gx;
        if (px < 0 || px >= kScreenWidth) continue;
        int a = CoverageToAlpha(g->levels[static_cast<size_t>(gy) * g->pitch + gx]);
        if (a == 0) continue;
        uint8_t* p = PixelAt(f, px, py);
        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(p[ch] + (c[ch] - p[ch]) * a / 255);
      }
    }
    pen += g->cellIncX;
  }
}

// Splits at line breaks ("\r\n" or "\n") and wraps lines wider than maxWidth
// between characters, keeping double-byte pairs whole.
std::vector<std::string> WrapLines(Font* font, const std::string& sjis, int maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  int width = 0;
  for (size_t i = 0; i < sjis.size();) {
    size_t len = CharLength(sjis, i);
    std::string ch = sjis.substr(i, len);
    i += len;
    if (ch == "\r") continue;
    if (ch == "\n") {
      lines.push_back(line);
      line.clear();
      width = 0;
      continue;
    }
    int w = font ? font->Extent(ch).width : 0;
    if (width + w > maxWidth && !line.empty()) {
      lines.push_back(line);
      line.clear();
      width = 0;
    }
    line += ch;
    width += w;
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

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
  frame_.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4, 0);
  FrameView back = backdrop_ ? backdrop_() : FrameView{};
  if (back.bits && back.width == kScreenWidth && back.height == kScreenHeight) {
    for (size_t i = 0; i < frame_.size(); i += 4) {
      for (int ch = 0; ch < 3; ++ch) frame_[i + ch] = back.bits[i + ch] / 2;
      frame_[i + 3] = 255;
    }
  }

  int textWidth = font_ ? font_->Extent(s.caption).width + 2 * kPad : 0;
  for (const auto& l : s.lines) textWidth = std::max(textWidth, font_ ? font_->Extent(l).width : 0);
  int buttonsWidth = static_cast<int>(s.labels.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  int boxW = std::clamp(std::max(textWidth, buttonsWidth) + 2 * kPad, kMinBoxWidth, kScreenWidth - 20);
  int boxH = kCaptionHeight + kPad + static_cast<int>(s.lines.size()) * kLineHeight + kPad + kButtonHeight + kPad;
  boxH = std::min(boxH, kScreenHeight - 20);
  Rect box{(kScreenWidth - boxW) / 2, (kScreenHeight - boxH) / 2, 0, 0};
  box.right = box.left + boxW;
  box.bottom = box.top + boxH;
  layout_.box = box;

  Fill(frame_, box, kBoxColour);
  Fill(frame_, {box.left, box.top, box.right, box.top + kCaptionHeight}, CaptionColour(s.kind));
  Frame(frame_, box, 1, kBorderColour);
  if (font_) {
    int textTop = (kCaptionHeight - font_->Metrics().height) / 2;
    DrawText(frame_, *font_, s.caption, box.left + kPad / 2, box.top + textTop, 0xFFFFFF);
    int y = box.top + kCaptionHeight + kPad;
    for (const auto& l : s.lines) {
      if (y + kLineHeight > box.bottom - kButtonHeight - kPad) break;
      DrawText(frame_, *font_, l, box.left + kPad, y, kTextColour);
      y += kLineHeight;
    }
  }

  layout_.buttons.clear();
  int bx = box.left + (boxW - buttonsWidth) / 2;
  int by = box.bottom - kPad - kButtonHeight;
  for (size_t i = 0; i < s.labels.size(); ++i) {
    Rect b{bx, by, bx + kButtonWidth, by + kButtonHeight};
    layout_.buttons.push_back(b);
    bool focused = static_cast<int>(i) == s.focus;
    Fill(frame_, b, s.pressed == static_cast<int>(i) ? kButtonPressed : focused ? kButtonHot : kButtonColour);
    Frame(frame_, b, focused ? 2 : 1, focused ? CaptionColour(s.kind) : kBorderColour);
    if (font_) {
      TextExtent e = font_->Extent(s.labels[i]);
      DrawText(frame_, *font_, s.labels[i], b.left + (kButtonWidth - e.width) / 2,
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
  s.lines = WrapLines(font_.get(), textSjis, kMaxTextWidth);
  if (kind == MessageBoxKind::YesNoQuestion) {
    s.labels = {Utf8ToSjis("はい"), Utf8ToSjis("いいえ")};
    s.answers = {MessageBoxAnswer::Yes, MessageBoxAnswer::No};
  } else {
    s.labels = {"OK"};
    s.answers = {MessageBoxAnswer::Ok};
  }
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
            answer = s.answers[s.focus];
          } else if (e.key == vk::kEscape) {
            answer = negative;
          } else if (e.key == vk::kLeft || e.key == vk::kRight || e.key == vk::kTab) {
            s.focus = (s.focus + (e.key == vk::kLeft ? count - 1 : 1)) % count;
            changed = true;
          } else if (kind == MessageBoxKind::YesNoQuestion && (e.key == 'Y' || e.key == 'N')) {
            answer = e.key == 'Y' ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
          }
          break;
        case Event::Type::MouseMove:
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
          if (b >= 0 && b == s.pressed) answer = s.answers[b];
          s.pressed = -1;
          changed = true;
          break;
        }
        case Event::Type::Close:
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
