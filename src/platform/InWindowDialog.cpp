/*
 * Runs modal dialogs by painting them into a screen-sized frame and pumping platform events until
 * one yields a result. EditText and ChooseFace each keep their working state in local variables,
 * wrap drawing and event handling in the two callbacks of a Run, and hand it to Loop. Each render
 * goes through DrawFrame, which resets layout_, then adds the field or rows and lastly the
 * buttons; the mouse code tests clicks against that same layout_, so a render has to come before
 * any event is handled. The caller's string is written just on confirmation.
 */
#include "platform/InWindowDialog.h"

#include <algorithm>
#include <optional>

#include "common/ShiftJis.h"
#include "platform/BoxDrawing.h"
#include "platform/TextCodec.h"

namespace sce {
namespace {

constexpr int kFontHeight = 16, kLineHeight = 20, kPad = 16, kCaptionHeight = 26;
constexpr int kButtonWidth = 96, kButtonHeight = 28, kButtonGap = 12;
constexpr int kFieldHeight = 28, kRowHeight = 22, kVisibleRows = 10;
constexpr int kTextBoxWidth = 460, kFaceBoxWidth = 420;
constexpr uint32_t kBoxColour = 0xF2F2F2, kBorderColour = 0x303030, kTextColour = 0x101010, kCaptionColour = 0x2F4F7F,
                   kFieldColour = 0xFFFFFF, kButtonColour = 0xDDDDDD, kButtonPressed = 0xBBBBBB,
                   kSelectColour = 0x2F4F7F, kComposeColour = 0x4060A0;

// Returns the index of the first rectangle that holds the point. The index has the order in which
// the rectangles were drawn, so it serves directly as button number or visible row.
std::optional<int> HitTest(const std::vector<Rect>& rects, int x, int y) {
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(x, y)) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace

void EraseLastCharacter(std::string& sjis) {
  size_t last = 0;
  // The text is walked from the front because a trail byte of Shift-JIS can look like a
  // single-byte character when read backwards. With one single-byte and one double-byte character,
  // i takes 0 and 1, last ends at 1, and the erase removes bytes 1 and 2.
  for (size_t i = 0; i < sjis.size(); i += CharLength(sjis, i)) last = i;
  if (!sjis.empty()) sjis.erase(last);
}

// What differs between the dialogs, called by Loop. The callbacks capture locals of EditText or
// ChooseFace by reference, so a Run must not outlive that call.
struct InWindowDialog::Run {
  // pressed is the index of the button held down by the mouse, or -1.
  std::function<void(int pressed)> render;
  // A result ends the dialog; changed asks for a redraw.
  std::function<std::optional<bool>(const Event& e, bool& changed)> handle;
  std::vector<Rect>* buttons = nullptr;
  bool onQuit = false;  // the result when the process is asked to end
};

// Holds platform by reference, so it has to outlive the dialog. backdrop may be empty; each use
// checks for that.
InWindowDialog::InWindowDialog(Platform& platform, std::function<FrameView()> backdrop)
    : platform_(platform), backdrop_(std::move(backdrop)) {}

InWindowDialog::~InWindowDialog() = default;

void InWindowDialog::Present() {
  platform_.Present(FrameView{frame_.data(), kScreenWidth, kScreenHeight}, kScreenRect, kScreenRect);
}

void InWindowDialog::DrawFrame(const std::string& captionSjis, int width, int height) {
  // Fetched anew for each redraw, as the darkening and the box are painted into frame_ and must
  // start from a fresh picture.
  FrameView back = backdrop_ ? backdrop_() : FrameView{};
  DarkenedBackdrop(frame_, back.bits, back.width, back.height);
  Rect box{(kScreenWidth - width) / 2, (kScreenHeight - height) / 2, 0, 0};
  box.right = box.left + width;
  box.bottom = box.top + height;
  // Drops the rectangles of the previous render; DrawButtons and RenderFaces append, so without
  // this they would pile up with each redraw.
  layout_ = Layout{};
  layout_.box = box;
  BoxFill(frame_, box, kBoxColour);
  BoxFill(frame_, {box.left, box.top, box.right, box.top + kCaptionHeight}, kCaptionColour);
  BoxFrame(frame_, box, 1, kBorderColour);
  if (font_)
    BoxText(frame_, *font_, captionSjis, box.left + kPad / 2, box.top + (kCaptionHeight - kFontHeight) / 2, 0xFFFFFF);
}

// Needs layout_.box from DrawFrame and is called last, so the buttons lie on top of the box. The
// order of labels matters: Loop treats button 0 as Enter and any other as Escape.
void InWindowDialog::DrawButtons(const std::vector<std::string>& labels, int pressed) {
  const Rect& box = layout_.box;
  // The row is right-aligned, with no gap after the last button: two labels take 2 * (96 + 12) -
  // 12 = 204 pixels, one takes 96.
  int total = static_cast<int>(labels.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  int x = box.right - kPad - total, y = box.bottom - kPad - kButtonHeight;
  for (size_t i = 0; i < labels.size(); ++i) {
    Rect b{x, y, x + kButtonWidth, y + kButtonHeight};
    layout_.buttons.push_back(b);
    BoxFill(frame_, b, pressed == static_cast<int>(i) ? kButtonPressed : kButtonColour);
    BoxFrame(frame_, b, i == 0 ? 2 : 1, i == 0 ? kCaptionColour : kBorderColour);  // the default button
    if (font_) {
      TextExtent e = font_->Extent(labels[i]);
      BoxText(frame_, *font_, labels[i], b.left + (kButtonWidth - e.width) / 2, b.top + (kButtonHeight - e.height) / 2,
              kTextColour);
    }
    x += kButtonWidth + kButtonGap;
  }
}

void InWindowDialog::RenderText(const TextDialogRequest& request, const std::string& text, const std::string& composing,
                                int pressed) {
  int lines = static_cast<int>(request.linesSjis.size() + request.notesSjis.size());
  // Has to add up the same steps by which y advances below, plus the button row. Two lines of text
  // give 26 + 16 + 40 + 8 + 28 + 16 + 28 + 16 = 178.
  int height = kCaptionHeight + kPad + lines * kLineHeight + 8 + kFieldHeight + kPad + kButtonHeight + kPad;
  DrawFrame(request.captionSjis, kTextBoxWidth, height);
  const Rect box = layout_.box;
  int y = box.top + kCaptionHeight + kPad;
  for (const auto* group : {&request.linesSjis, &request.notesSjis}) {
    for (const auto& l : *group) {
      if (font_) BoxText(frame_, *font_, l, box.left + kPad, y, kTextColour);
      // Advances even without a font, so the field keeps its place and the height above still
      // fits.
      y += kLineHeight;
    }
  }
  y += 8;
  layout_.field = {box.left + kPad, y, box.right - kPad, y + kFieldHeight};
  // Repeated on each render, after the field's place is known, so the platform has the current
  // rectangle for text entry.
  platform_.SetTextInputArea(layout_.field);
  BoxFill(frame_, layout_.field, kFieldColour);
  BoxFrame(frame_, layout_.field, 1, kBorderColour);
  if (font_) {
    Rect clip{layout_.field.left + 2, layout_.field.top, layout_.field.right - 2, layout_.field.bottom};
    int tx = layout_.field.left + 6, ty = y + (kFieldHeight - kFontHeight) / 2;
    // Keep the end of a long entry in view, as an edit box with auto-scroll does.
    int width = font_->Extent(text).width + font_->Extent(composing).width;
    int room = clip.right - tx - 4;
    // The field is 460 - 32 = 428 wide, which leaves room = 416. Text and composition of 450
    // pixels together start 34 pixels further left, and clip cuts off what sticks out of the
    // field.
    if (width > room) tx -= width - room;
    BoxText(frame_, *font_, text, tx, ty, kTextColour, clip);
    int caret = tx + font_->Extent(text).width;
    if (!composing.empty()) {
      BoxText(frame_, *font_, composing, caret, ty, kComposeColour, clip);
      int w = font_->Extent(composing).width;
      // A one-pixel underline marks the part still being composed. BoxFill is given no clip, so
      // the rectangle is cut to the field beforehand.
      BoxFill(frame_, Rect{caret, ty + kFontHeight, caret + w, ty + kFontHeight + 1}.Intersect(clip), kComposeColour);
      caret += w;
    }
    // The caret stands after the composition, at the end of the entry, which is the one place
    // where EditText adds or removes characters.
    BoxFill(frame_, Rect{caret, ty, caret + 1, ty + kFontHeight}.Intersect(clip), kTextColour);
  }
  std::vector<std::string> labels{request.okLabelSjis};
  if (!request.cancelLabelSjis.empty()) labels.push_back(request.cancelLabelSjis);
  DrawButtons(labels, pressed);
}

void InWindowDialog::RenderFaces(const std::vector<std::string>& faces, int selected, int top, int pressed) {
  int height = kCaptionHeight + kPad + kVisibleRows * kRowHeight + 4 + kPad + kButtonHeight + kPad;
  DrawFrame(Utf8ToSjis("フォント"), kFaceBoxWidth, height);
  const Rect box = layout_.box;
  int y = box.top + kCaptionHeight + kPad;
  layout_.field = {box.left + kPad, y, box.right - kPad, y + kVisibleRows * kRowHeight + 4};
  BoxFill(frame_, layout_.field, kFieldColour);
  BoxFrame(frame_, layout_.field, 1, kBorderColour);
  // Stops early when the list is shorter than the view, so layout_.rows holds just rows that have
  // a face and a click below them hits nothing.
  for (int r = 0; r < kVisibleRows && top + r < static_cast<int>(faces.size()); ++r) {
    Rect row{layout_.field.left + 2, y + 2 + r * kRowHeight, layout_.field.right - 2, y + 2 + (r + 1) * kRowHeight};
    layout_.rows.push_back(row);
    bool on = top + r == selected;
    if (on) BoxFill(frame_, row, kSelectColour);
    if (font_)
      BoxText(frame_, *font_, Utf8ToSjis(faces[size_t(top + r)]), row.left + 6,
              row.top + (kRowHeight - kFontHeight) / 2, on ? 0xFFFFFF : kTextColour, row);
  }
  DrawButtons({"OK", Utf8ToSjis("キャンセル")}, pressed);
}

// Renders once, then handles queued events in batches: a batch that changed something leads to one
// redraw, however many events it had. Returns true for confirmed and false for cancelled.
bool InWindowDialog::Loop(Run& run) {
  // Created on first use and kept for later dialogs. The drawing code checks font_ before each
  // use, so a dialog without a font still shows its box and buttons.
  if (!font_) font_ = platform_.Fonts().CreateFont({kFontHeight, false, false, Utf8ToSjis("ＭＳ ゴシック")});
  quitRequested_ = false;
  int pressed = -1;
  run.render(pressed);
  Present();
  std::optional<bool> result;
  while (!result) {
    platform_.BeginPump();
    bool changed = false;
    Event e;
    while (!result && platform_.PollEvent(e)) {
      if (e.type == Event::Type::Quit) {
        quitRequested_ = true;
        result = run.onQuit;
      } else if (e.type == Event::Type::LButtonDown) {
        pressed = HitTest(layout_.buttons, e.x, e.y).value_or(-1);
        changed = true;
        // Passed on even when a button was hit, since the face chooser picks its row from this
        // event.
        result = run.handle(e, changed);
      } else if (e.type == Event::Type::LButtonUp) {
        auto b = HitTest(layout_.buttons, e.x, e.y);
        // A click counts when press and release fall on the same button; dragging off it before
        // release cancels the click.
        if (b && *b == pressed) {
          Event press;
          press.type = Event::Type::KeyDown;
          // Turned into a key press so that buttons and keys share one path through handle. The OK
          // button therefore obeys the same conditions as Enter, such as waiting for a composition
          // to end.
          press.key = *b == 0 ? vk::kReturn : vk::kEscape;
          result = run.handle(press, changed);
        }
        pressed = -1;
        changed = true;
      } else {
        result = run.handle(e, changed);
      }
    }
    if (result) break;
    if (changed) {
      run.render(pressed);
      Present();
    } else {
      // Reached when the batch changed nothing, so that an idle dialog does not spin.
      platform_.WaitForEvent(50);
    }
  }
  // Show the picture the dialog covered again.
  FrameView back = backdrop_ ? backdrop_() : FrameView{};
  // A picture of any other size cannot be presented with the full-screen rectangles, so a zeroed
  // frame takes its place.
  if (back.bits && back.width == kScreenWidth && back.height == kScreenHeight) {
    platform_.Present(back, kScreenRect, kScreenRect);
  } else {
    frame_.assign(frame_.size(), 0);
    Present();
  }
  return *result;
}

bool InWindowDialog::EditText(const TextDialogRequest& request, std::string& textSjis) {
  std::string text = textSjis.substr(0, request.maxBytes), composing;
  const bool cancellable = !request.cancelLabelSjis.empty();
  Run run;
  run.onQuit = !cancellable;
  run.render = [&](int pressed) { RenderText(request, text, composing, pressed); };
  run.handle = [&](const Event& e, bool& changed) -> std::optional<bool> {
    switch (e.type) {
      case Event::Type::TextInput: {
        std::string typed = Utf8ToSjis(e.text);
        // Adds whole characters so that the byte limit never splits a pair. With 9 of 10 bytes
        // used, a double-byte character would make 11, so it and the rest of the typed text are
        // dropped.
        for (size_t i = 0; i < typed.size();) {
          size_t n = CharLength(typed, i);
          if (text.size() + n > request.maxBytes) break;
          text += typed.substr(i, n);
          i += n;
        }
        // The committed text replaces the composition; left in place, it would be drawn twice and
        // keep Enter blocked.
        composing.clear();
        changed = true;
        break;
      }
      case Event::Type::TextEditing:
        composing = Utf8ToSjis(e.text);
        changed = true;
        break;
      case Event::Type::KeyDown:
        if (e.key == vk::kBack) {
          EraseLastCharacter(text);
          changed = true;
        } else if (e.key == vk::kReturn && composing.empty()) {
          return true;
        } else if (e.key == vk::kEscape && cancellable && composing.empty()) {
          return false;
        }
        break;
      case Event::Type::Close:
        // Without a cancel button a close request is ignored and the dialog stays open.
        if (cancellable) return false;
        break;
      default:
        break;
    }
    return std::nullopt;
  };
  platform_.StartTextInput();
  bool confirmed = Loop(run);
  platform_.StopTextInput();
  if (confirmed) textSjis = text;
  return confirmed;
}

bool InWindowDialog::ChooseFace(const std::vector<std::string>& facesUtf8, std::string& faceSjis) {
  if (facesUtf8.empty()) return false;
  const int count = static_cast<int>(facesUtf8.size());
  int selected = 0, top = 0;
  std::string current = SjisToUtf8(faceSjis);
  // A current face that is not in the list leaves the first entry selected; with duplicates the
  // last match wins.
  for (int i = 0; i < count; ++i)
    if (facesUtf8[size_t(i)] == current) selected = i;
  // Limits selected to the list, then scrolls just far enough to show it. With 25 faces, top 11
  // and selected 20, a page down gives 30, limited to 24, and top becomes 24 - 10 + 1 = 15.
  auto keepInView = [&] {
    selected = std::clamp(selected, 0, count - 1);
    if (selected < top) top = selected;
    if (selected >= top + kVisibleRows) top = selected - kVisibleRows + 1;
  };
  keepInView();
  Run run;
  run.onQuit = false;
  run.render = [&](int pressed) { RenderFaces(facesUtf8, selected, top, pressed); };
  run.handle = [&](const Event& e, bool& changed) -> std::optional<bool> {
    switch (e.type) {
      case Event::Type::KeyDown:
        if (e.key == vk::kReturn) return true;
        if (e.key == vk::kEscape) return false;
        if (e.key == vk::kUp || e.key == vk::kDown || e.key == vk::kPrior || e.key == vk::kNext) {
          selected += e.key == vk::kUp      ? -1
                      : e.key == vk::kDown  ? 1
                      : e.key == vk::kPrior ? -kVisibleRows
                                            : kVisibleRows;
          keepInView();
          changed = true;
        }
        break;
      case Event::Type::MouseWheel:
        // One row per wheel event, whatever its amount.
        selected += e.wheel > 0 ? -1 : 1;
        keepInView();
        changed = true;
        break;
      case Event::Type::LButtonDown:
        if (auto r = HitTest(layout_.rows, e.x, e.y)) {
          // The hit row counts from the top of the view, so the scroll position is added.
          selected = top + *r;
          changed = true;
        }
        break;
      case Event::Type::Close:
        return false;
      default:
        break;
    }
    return std::nullopt;
  };
  if (!Loop(run)) return false;
  faceSjis = Utf8ToSjis(facesUtf8[size_t(selected)]);
  return true;
}

}  // namespace sce
