/*
 * Converts text between CP932 and UTF-8 one character at a time, so a bad character costs only its
 * own replacement and the rest of the string survives. The string functions cut the input into
 * units, copy ASCII bytes straight across and hand the others to a per-thread iconv converter. The
 * code point functions go through UTF-8 as well and then unpack its bits.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>

#include "common/ShiftJis.h"

namespace sce {
namespace {

// One converter per direction and thread; iconv handles carry shift state, so
// they are reset before each use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one unit; false when it does not convert.
  bool Convert(std::string_view in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    // With null buffers iconv only returns to its initial state, so a unit that failed halfway
    // cannot affect the next one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    // Leftover input counts as failure too. Nothing has reached out by then, so the caller can
    // append its own replacement.
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) return false;
    out.append(buf, dst - buf);
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  // Opened at a thread's first call and closed when that thread ends; an iconv handle must not be
  // used by two threads at once.
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// A stray continuation byte or an invalid lead counts as 1, so the caller's loop still moves
// forward.
size_t Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Expects one complete, well-formed sequence. E3 81 82 gives 0x3000 | 0x40 | 0x02 = U+3042.
char32_t DecodeUtf8(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(s[i])); };
  switch (s.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
  return 0xFFFD;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  // A double-byte character usually takes three bytes in UTF-8, hence 3/2.
  out.reserve(sjis.size() * 3 / 2);
  for (size_t i = 0; i < sjis.size();) {
    size_t n = CharLength(sjis, i);
    uint8_t c = static_cast<uint8_t>(sjis[i]);
    // In the pair 95 5C the second byte is below 0x80 too, but stepping by whole characters keeps
    // it from being tested here.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (!ToUtf8().Convert(sjis.substr(i, n), out)) {
      out.append(kReplacement);
    }
    i += n;
  }
  return out;
}

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    // A sequence cut off by the end of the string is clamped to what is left; iconv rejects it as
    // incomplete and it becomes one '?'.
    size_t n = std::min(Utf8Length(static_cast<uint8_t>(utf8[i])), utf8.size() - i);
    if (n == 1 && static_cast<uint8_t>(utf8[i]) < 0x80) {
      out.push_back(utf8[i]);
    } else if (!FromUtf8().Convert(utf8.substr(i, n), out)) {
      out.push_back('?');
    }
    i += n;
  }
  return out;
}

char32_t SjisCharToCodePoint(std::string_view oneChar) {
  if (oneChar.empty()) return 0xFFFD;
  if (oneChar.size() == 1 && static_cast<uint8_t>(oneChar[0]) < 0x80) return static_cast<uint8_t>(oneChar[0]);
  std::string u;
  if (!ToUtf8().Convert(oneChar, u)) return 0xFFFD;
  return DecodeUtf8(u);
}

std::vector<char32_t> SjisToCodePoints(std::string_view sjis) {
  std::vector<char32_t> out;
  out.reserve(sjis.size());
  for (size_t i = 0; i < sjis.size();) {
    size_t n = CharLength(sjis, i);
    out.push_back(SjisCharToCodePoint(sjis.substr(i, n)));
    i += n;
  }
  return out;
}

}  // namespace sce
