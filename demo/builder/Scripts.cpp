/*
 * Turns UTF-8 script text into the engine's Shift-JIS form line by line, so that an error can name
 * its line, and packs such text into a GLPK container.
 */
#include "Scripts.h"

#include <span>

#include "common/ShiftJis.h"
#include "platform/TextCodec.h"
#include "resource/Lzss.h"

namespace sce::demo {

bool ConvertScript(const std::string& utf8, std::string& sjis, std::string& error) {
  sjis.clear();
  int lineNumber = 0;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    std::string line = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? utf8.size() : end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string converted = Utf8ToSjis(line);
    // Converting back and comparing reveals any character that was replaced or lost on the way.
    if (SjisToUtf8(converted) != line) {
      error = "line " + std::to_string(lineNumber) + ": a character without a Shift-JIS form";
      return false;
    }
    for (size_t i = 0; i + 1 < converted.size(); ++i) {
      // A second byte can equal a brace: ボ is 83 7B, and 7B is '{'. Stepping over the pair keeps
      // its second byte from being read as a lead.
      if (!IsDoubleByteLead(converted[i])) continue;
      if (converted[i + 1] == '{' || converted[i + 1] == '}') {
        error = "line " + std::to_string(lineNumber) + ": a character whose Shift-JIS form holds a brace byte";
        return false;
      }
      ++i;
    }
    sjis += converted;
    if (end != std::string::npos) sjis += "\r\n";
  }
  return true;
}

bool CompileScript(const std::string& sjis, Bytes& file) {
  CLzss lzss;
  return lzss.BuildGlpk(std::span(reinterpret_cast<const uint8_t*>(sjis.data()), sjis.size()), true, file);
}

}  // namespace sce::demo
