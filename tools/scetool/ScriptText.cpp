/*
 * Converts scripts between their stored bytes and editable UTF-8 text. On the way out,
 * ReadScriptSource unpacks a container and notes its form, and DecodeScriptText converts the
 * content, recording in a header line what the text alone cannot show. On the way back,
 * EncodeScriptText reads that header and rebuilds the Shift-JIS bytes, but leaves building the
 * container to its caller. Both directions convert the result back and compare, so a character
 * that would change is reported by line and column. The header words written by decode and those
 * accepted by encode have to stay in step.
 */
#include "ScriptText.h"

#include <cstdio>
#include <memory>

#include "common/ShiftJis.h"
#include "platform/TextCodec.h"
#include "resource/Lzss.h"
#include "resource/PathUtil.h"

namespace sce::tool {

namespace {

std::string Place(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// The uint8_t parameter matters: a char holding 0x95 may be negative, and would print as
// 0xFFFFFF95 if it were widened directly.
std::string Hex(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// True when every line end is CR LF: no bare CR, no bare LF.
bool AllCrLf(std::string_view text) {
  // Each byte of a pair is checked from its own side, so a CR at the very end or an LF at the very
  // start counts as bare. A text without line ends passes.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// Length of the UTF-8 sequence starting with lead, 0 when lead cannot start one.
size_t Utf8Length(uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms. At the
  // top, 0xF5 and above would lie beyond U+10FFFF.
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

}  // namespace

bool ReadScriptSource(std::string_view name, std::vector<uint8_t> file, ScriptSource& source) {
  source = ScriptSource{};
  if (!HasExtension(name, ".scb")) {
    source.content = std::move(file);
    return true;
  }
  auto lzss = std::make_unique<CLzss>();
  if (lzss->ReadGlpk(file, source.content) != 0) return false;
  source.compiled = true;
  // These bytes are looked at only after ReadGlpk has accepted the file. A nonzero value in any of
  // the four means inverted.
  source.inverted = (file[8] | file[9] | file[10] | file[11]) != 0;
  return true;
}

bool DecodeScriptText(const ScriptSource& source, std::string& utf8, std::string& error) {
  std::string_view sjis(reinterpret_cast<const char*>(source.content.data()), source.content.size());
  std::string body = SjisToUtf8(sjis);
  // The whole text is compared first, and the slower walk through single characters runs only to
  // find the place for the message.
  if (Utf8ToSjis(body) != sjis) {
    // Character by character, to name the first one that does not come back.
    int line = 1, column = 1;
    for (size_t i = 0; i < sjis.size(); i += CharLength(sjis, i)) {
      std::string_view one = sjis.substr(i, CharLength(sjis, i));
      if (Utf8ToSjis(SjisToUtf8(one)) != one) {
        std::string bytes = Hex(one[0]);
        if (one.size() == 2) bytes.append(" ").append(Hex(one[1]));
        error =
            Place(line, column) + "the Shift-JIS character " + bytes + " has no Unicode form that converts back to it";
        return false;
      }
      // Positions count characters of the Shift-JIS script, so a two-byte character advances the
      // column by one, and so does a CR.
      if (one[0] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    // Reached when every character converts back on its own but the text as a whole does not.
    error = "the text does not convert to Unicode and back unchanged";
    return false;
  }

  bool keep = !AllCrLf(body);
  std::string header;
  if (keep) header += " line-ends=kept";
  if (source.compiled) header += source.inverted ? " glpk=inverted" : " glpk=plain";
  // A script whose own first line looks like the header gets one in front of
  // it, so encode removes only ours.
  if (!header.empty() || std::string_view(body).starts_with(kScriptHeaderTag))
    utf8 = std::string(kScriptHeaderTag) + header + "\n";
  else
    utf8.clear();
  if (keep) {
    utf8 += body;
  } else {
    // Dropping every CR loses nothing here, because AllCrLf has shown that each one stands before
    // an LF. "a\r\nb" becomes "a\nb", and encode puts the CR back.
    for (char c : body)
      if (c != '\r') utf8 += c;
  }
  return true;
}

bool EncodeScriptText(std::string_view utf8, EncodedScript& out, std::string& error) {
  out = EncodedScript{};
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);  // a byte order mark some editors add
  int line = 1;
  if (utf8.starts_with(kScriptHeaderTag)) {
    size_t end = utf8.find('\n');
    std::string_view header = utf8.substr(0, end);
    // An editor that saves CR LF leaves a CR here, which would otherwise make the last word
    // "glpk=plain\r", an unknown setting.
    if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
    header.remove_prefix(kScriptHeaderTag.size());
    while (!header.empty()) {
      size_t space = header.find(' ');
      std::string_view word = header.substr(0, space);
      header = space == std::string_view::npos ? std::string_view{} : header.substr(space + 1);
      // Decode writes a space before each setting, so " line-ends=kept glpk=plain" first yields an
      // empty word, then the two settings. Doubled or trailing spaces are skipped the same way.
      if (word.empty()) continue;
      if (word == "line-ends=kept") {
        out.keptLineEnds = true;
      } else if (word == "glpk=inverted" || word == "glpk=plain") {
        out.invertedGiven = true;
        out.inverted = word == "glpk=inverted";
      } else {
        error = Place(1, 1) + "unknown setting \"" + std::string(word) +
                "\" in the //scetool: line (known: line-ends=kept, glpk=inverted, glpk=plain)";
        return false;
      }
    }
    // Only one header line is removed. A second one belongs to the script itself, since decode
    // puts its own line in front of a script that starts with the tag. A header without a line end
    // leaves an empty text.
    utf8 = end == std::string_view::npos ? std::string_view{} : utf8.substr(end + 1);
    line = 2;
  }

  int column = 1;
  out.sjis.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint8_t lead = static_cast<uint8_t>(utf8[i]);
    // ASCII bytes are copied without conversion. Unless line ends are kept, LF becomes CR LF and
    // the CR of a CR LF pair is dropped, so both forms give one CR LF. A CR with no LF after it is
    // copied in either mode.
    if (lead < 0x80) {
      if (lead == '\n') {
        if (!out.keptLineEnds) out.sjis += '\r';
        out.sjis += '\n';
        ++line;
        column = 1;
      } else if (lead == '\r' && !out.keptLineEnds && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
        // CR LF written by an editor is one line end, like LF.
      } else {
        out.sjis += static_cast<char>(lead);
        ++column;
      }
      ++i;
      continue;
    }
    size_t length = Utf8Length(lead);
    // The length test comes first, so a sequence cut off at the end of the text is refused before
    // its missing bytes are read.
    bool valid = length != 0 && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
    std::string_view one = valid ? utf8.substr(i, length) : std::string_view{};
    std::string converted = valid ? Utf8ToSjis(one) : std::string{};
    // Comparing the way back catches a substitute character as well as a failed conversion.
    if (!valid || SjisToUtf8(converted) != one) {
      error = Place(line, column) + (valid ? "\"" + std::string(one) + "\" has no Shift-JIS form"
                                           : "the byte " + Hex(lead) + " is not UTF-8");
      return false;
    }
    // Shift-JIS second bytes range over 0x40 to 0x7E and 0x80 to 0xFC, which includes the braces
    // 0x7B and 0x7D, as in 0x83 0x7B.
    if (converted.size() == 2 && (converted[1] == '{' || converted[1] == '}')) {
      error = Place(line, column) + "\"" + std::string(one) +
              "\" is written in Shift-JIS with a second byte the script reader would take for a brace";
      return false;
    }
    out.sjis += converted;
    ++column;
    i += length;
  }
  return true;
}

}  // namespace sce::tool
