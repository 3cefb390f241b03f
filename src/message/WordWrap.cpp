#include "message/WordWrap.h"

#include <algorithm>
#include <vector>

#include "common/ShiftJis.h"
#include "message/Markup.h"

namespace sce {

namespace {

// The bytes of the unit at i: a character, an escape with its digits, or a
// whole ruby up to its closing "/r".
size_t UnitLength(std::string_view text, size_t i) {
  if (text[i] != '/' || i + 1 >= text.size()) return CharLength(text, i);
  size_t digits = 0;
  switch (text[i + 1]) {
    case '%': digits = markup::kSizeDigits; break;
    case 'c': digits = markup::kColourDigits; break;
    case 'w': digits = markup::kWaitDigits; break;
    case 'a': digits = markup::kFixedWaitDigits; break;
    case 'r': {
      const size_t close = markup::FindEscape(text, 'r', i + 2);
      if (close != std::string_view::npos) return close + 2 - i;
      break;
    }
    default: break;
  }
  return std::min(text.size() - i, 2 + digits);
}

bool IsLineBreak(std::string_view unit) { return unit == "/n"; }
// Units that draw nothing: every escape but a ruby.
bool DrawsNothing(std::string_view unit) { return unit.size() >= 2 && unit[0] == '/' && unit[1] != 'r'; }

class Wrapper {
 public:
  Wrapper(FontService& fonts, const PrintParams& params, int startX, int startY, int limit)
      : fonts_(fonts), params_(params), startX_(startX), startY_(startY), limit_(limit), lineHasText_(startX != params.x) {}

  std::string Run(std::string_view text) {
    // Words are the runs of units between spaces and line breaks.
    std::vector<std::string_view> word;
    size_t spaces = 0;
    auto flushWord = [&] {
      if (!word.empty()) PlaceWord(word, spaces);
      word.clear();
      spaces = 0;
    };
    for (size_t i = 0; i < text.size();) {
      const std::string_view unit = text.substr(i, UnitLength(text, i));
      i += unit.size();
      if (unit == " ") {
        if (!word.empty()) flushWord();
        ++spaces;
      } else if (IsLineBreak(unit)) {
        flushWord();
        out_ += "/n";
        lineHasText_ = false;
      } else {
        word.push_back(unit);
      }
    }
    if (!word.empty()) {
      flushWord();
    } else {
      out_.append(spaces, ' ');  // trailing spaces are kept as the author wrote them
    }
    return out_;
  }

 private:
  int PenAfter(const std::string& text) {
    return LayOutText(fonts_, text, params_, startX_, startY_, nullptr, 0, 0).penX;
  }

  void PlaceWord(const std::vector<std::string_view>& word, size_t spaces) {
    std::string joined;
    for (std::string_view u : word) joined += u;
    if (lineHasText_) {
      std::string onLine = out_ + std::string(spaces, ' ') + joined;
      if (PenAfter(onLine) <= limit_) {
        out_ = std::move(onLine);
        return;
      }
      // The spaces before the word become the line break.
      out_ += "/n";
      lineHasText_ = false;
      spaces = 0;
    }
    // Spaces at the start of a line are the author's indent and stay.
    out_.append(spaces, ' ');
    if (PenAfter(out_ + joined) <= limit_) {
      out_ += joined;
      lineHasText_ = true;
    } else {
      BreakInside(word);
    }
  }

  // A word wider than a line: as many units on each line as fit, at least one.
  void BreakInside(const std::vector<std::string_view>& word) {
    for (std::string_view unit : word) {
      if (lineHasText_ && !DrawsNothing(unit) && PenAfter(out_ + std::string(unit)) > limit_) {
        out_ += "/n";
        lineHasText_ = false;
      }
      out_ += unit;
      lineHasText_ = lineHasText_ || !DrawsNothing(unit);
    }
  }

  FontService& fonts_;
  const PrintParams& params_;
  int startX_, startY_, limit_;
  std::string out_;
  // Something is drawn on the current line already (a joined text's first
  // line counts as started when it does not begin at the line start).
  bool lineHasText_;
};

}  // namespace

std::string WrapToWidth(FontService& fonts, std::string_view text, const PrintParams& params, int startX, int startY,
                        int rightLimit) {
  Wrapper wrapper(fonts, params, startX, startY, rightLimit);
  return wrapper.Run(text);
}

}  // namespace sce
