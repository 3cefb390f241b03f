#include "message/PrintLayout.h"

#include <algorithm>
#include <memory>

#include "common/ShiftJis.h"
#include "graphics/text/GlyphDraw.h"
#include "graphics/text/LayerText.h"
#include "message/Markup.h"

namespace sce {

namespace {

constexpr int kRubySize = 10;
constexpr int kRubyRise = 12;  // the ruby's line sits this far above its base
constexpr int kRubyShift = 6;  // a line with a ruby advances this much less

class Layouter {
 public:
  Layouter(FontService& fonts, std::string_view text, const PrintParams& p, CLayer* target, int ox, int oy)
      : text_(text), p_(p), target_(target), ox_(ox), oy_(oy), main_(fonts), ruby_(fonts) {
    size_ = p.fontSize;
    style_ = p.style;
    colour_ = p.colour;
    advance_ = p.fontSize;
    lineHeight_ = p.fontSize;
  }

  PrintLayout Run(int startX, int startY) {
    out_.penX = startX;
    out_.penY = startY;
    size_t i = 0;
    while (i < text_.size()) {
      if (out_.penX == p_.x) {
        // Nothing drawn yet on this line: centre it on its tallest part.
        lineHeight_ = markup::LineHeight(text_.substr(i), p_.fontSize);
        vOffset_ = (lineHeight_ - p_.fontSize) >> 1;
      }
      if (text_[i] != '/') {
        i = Append(i);
        continue;
      }
      Flush();
      i = Escape(i);
    }
    Flush();
    out_.vOffset = vOffset_;
    return std::move(out_);
  }

 private:
  size_t Append(size_t i) {
    size_t len = CharLength(text_, i);
    if (run_.size() + len > kMaxRun) {
      Note("a run of text longer than 239 bytes is drawn in pieces");
      Flush();
    }
    run_.append(text_.substr(i, len));
    return i + len;
  }

  // The field of n bytes after the escape at i; false (and the rest of the
  // text consumed) when the text ends first.
  bool Field(size_t i, int n, std::string_view& field) {
    if (i + 2 + size_t(n) > text_.size()) {
      Note(std::string("the escape /") + text_[i + 1] + " lacks its digits at the end of the text");
      return false;
    }
    field = text_.substr(i + 2, size_t(n));
    return true;
  }

  size_t Escape(size_t i) {
    if (i + 1 >= text_.size()) {
      run_ += '/';  // a slash at the very end is printed
      return i + 1;
    }
    const size_t end = text_.size();
    std::string_view field;
    switch (text_[i + 1]) {
      case 'n':
        NewLine();
        return i + 2;
      case '%':
        if (!Field(i, markup::kSizeDigits, field)) return end;
        size_ = markup::PercentSize(markup::DecimalField(field), p_.fontSize);
        advance_ = lineHeight_;
        vOffset_ = (lineHeight_ - size_) >> 1;
        return i + 2 + markup::kSizeDigits;
      case 'b':
        style_ = kFontBold;
        return i + 2;
      case 'd':
        size_ = p_.fontSize;
        style_ = 0;
        colour_ = p_.colour;
        vOffset_ = (lineHeight_ - p_.fontSize) >> 1;
        return i + 2;
      case 'c':
        if (!Field(i, markup::kColourDigits, field)) return end;
        colour_ = markup::ColourField(field);
        return i + 2 + markup::kColourDigits;
      case 'w':
        if (!Field(i, markup::kWaitDigits, field)) return end;
        out_.perCharMs = markup::DecimalField(field);
        return i + 2 + markup::kWaitDigits;
      case 'a':
        if (!Field(i, markup::kFixedWaitDigits, field)) return end;
        out_.fixedWaitMs = markup::DecimalField(field);
        return i + 2 + markup::kFixedWaitDigits;
      case 'j':
        out_.join = true;
        return i + 2;
      case 'r':
        return Ruby(i);
      default: {
        // Not an escape: the slash and the character after it are text.
        size_t len = 1 + CharLength(text_, i + 1);
        run_.append(text_.substr(i, len));
        return i + len;
      }
    }
  }

  size_t Ruby(size_t i) {
    const size_t body = i + 2;
    const size_t close = markup::FindEscape(text_, 'r', body);
    if (close == std::string_view::npos) {
      out_.rubyError = true;
      Note("a ruby without its closing /r: the rest is printed as plain text");
      return body;
    }
    std::string_view inner = text_.substr(body, close - body);
    const size_t colon = inner.find(':');
    if (colon == std::string_view::npos) return close + 2;
    std::string_view base = inner.substr(0, colon), reading = inner.substr(colon + 1);
    Font* font = MainFont();
    const int w = font ? main_.Measure(base).width : 0;
    if (p_.wrapRight > 0 && out_.penX != p_.x && out_.penX + w > p_.wrapRight) NewLine();
    const int y = out_.penY + vOffset_;
    Draw(main_, base, out_.penX, y);
    if (ruby_.GetFont() || ruby_.SetFont(kRubySize, kFontBold, p_.face)) {
      const int rw = ruby_.Measure(reading).width;
      if (ruby_.Render(reading, out_.penX + ((w - rw) >> 1) - ox_, y - kRubyRise - oy_, colour_)) {
        if (target_) ruby_.BlendOnto(*target_);
        const auto& r = ruby_.GlyphRects();
        if (!r.empty()) {
          // The whole reading appears in two steps of the reveal.
          Rect all = r.front().Union(r.back());
          out_.rects.push_back(all);
          out_.rects.push_back(all);
        }
      }
    }
    out_.penX += w;
    advance_ = lineHeight_ - kRubyShift;
    return close + 2;
  }

  Font* MainFont() {
    if (!main_.GetFont() || fontSize_ != size_ || fontStyle_ != style_) {
      fontSize_ = size_;
      fontStyle_ = style_;
      main_.SetFont(size_, style_, p_.face);
    }
    return main_.GetFont();
  }

  // Renders s at (x, y) on the screen into the target; the rectangles join the list.
  void Draw(CLayerText& layer, std::string_view s, int x, int y) {
    if (s.empty() || !layer.Render(s, x - ox_, y - oy_, colour_)) return;
    if (target_) layer.BlendOnto(*target_);
    const auto& r = layer.GlyphRects();
    out_.rects.insert(out_.rects.end(), r.begin(), r.end());
  }

  void NewLine() {
    out_.penY += advance_ + p_.lineSpacing;
    advance_ = p_.fontSize;
    out_.penX = p_.x;
  }

  // The longest start of s that ends inside the wrap edge, in whole
  // characters, broken after a space when it has one; empty when not even the
  // first character fits (one character when the line is still empty).
  std::string_view FittingPart(std::string_view s) {
    if (out_.penX + main_.Measure(s).width <= p_.wrapRight) return s;
    size_t fits = 0, space = 0;
    for (size_t i = 0; i < s.size();) {
      size_t next = i + CharLength(s, i);
      if (out_.penX + main_.Measure(s.substr(0, next)).width > p_.wrapRight) break;
      if (s[i] == ' ') space = next;
      fits = i = next;
    }
    if (space > 0 && fits < s.size() && s[fits] != ' ') fits = space;
    if (fits == 0 && out_.penX == p_.x) fits = CharLength(s, 0);
    return s.substr(0, fits);
  }

  void Flush() {
    if (run_.empty()) return;
    if (MainFont()) {
      std::string_view rest = run_;
      while (!rest.empty()) {
        std::string_view part = p_.wrapRight > 0 ? FittingPart(rest) : rest;
        if (!part.empty()) {
          const int w = main_.Measure(part).width;
          Draw(main_, part, out_.penX, out_.penY + vOffset_);
          out_.penX += w;
          rest.remove_prefix(part.size());
        }
        if (!rest.empty()) NewLine();
      }
    }
    run_.clear();
  }

  void Note(std::string text) {
    for (const auto& n : out_.notes)
      if (n == text) return;
    out_.notes.push_back(std::move(text));
  }

  std::string_view text_;
  const PrintParams& p_;
  CLayer* target_;
  int ox_, oy_;
  CLayerText main_, ruby_;
  int fontSize_ = -1, fontStyle_ = -1;  // what main_'s font was made with
  int size_, style_;
  uint32_t colour_;
  int advance_, lineHeight_;
  int vOffset_ = 0;
  std::string run_;
  PrintLayout out_;
};

}  // namespace

PrintParams FitTextScale(FontService& fonts, std::string_view text, const PrintParams& params, double scale,
                         int startX, int startY, const Rect& area, int maxRight) {
  constexpr double kStep = 0.05;
  const int inset = params.x - area.left;
  int wrapRight = inset > 0 && area.right - inset > params.x ? area.right - inset : area.right;
  if (maxRight > params.x) wrapRight = std::min(wrapRight, maxRight);
  for (double s = scale; s > 1.0 + kStep / 2; s -= kStep) {
    PrintParams q = params;
    q.fontSize = int(params.fontSize * s + 0.5);
    q.lineSpacing = int(params.lineSpacing * s + 0.5);
    q.wrapRight = wrapRight;
    // The joined part of a message starts where the last one stopped, which
    // was laid out at this size too.
    PrintLayout lay = LayOutText(fonts, text, q, startX, startY, nullptr, area.left, area.top);
    bool fits = true;
    for (const Rect& r : lay.rects) fits = fits && r.bottom <= area.Height() && r.right <= area.Width();
    if (fits) return q;
  }
  return params;
}

PrintLayout LayOutText(FontService& fonts, std::string_view text, const PrintParams& params, int startX, int startY,
                       CLayer* target, int originX, int originY) {
  return Layouter(fonts, text, params, target, originX, originY).Run(startX, startY);
}

}  // namespace sce
