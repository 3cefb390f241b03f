#pragma once
// The text form of a script for editing: UTF-8 with LF line ends, and back.
//
// decode turns every CR LF of the Shift-JIS script into LF. When the script's
// line ends are not all CR LF (a bare LF or CR somewhere) the line ends are
// kept byte for byte instead, and a first line "//scetool: line-ends=kept"
// says so. A compiled script (GLPK) adds "glpk=inverted" or "glpk=plain" to
// that line, so encode writes the container the same way. encode removes the
// "//scetool:" line, so decode then encode gives back the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sce::tool {

inline constexpr std::string_view kScriptHeaderTag = "//scetool:";

struct ScriptSource {
  std::vector<uint8_t> content;  // the Shift-JIS text
  bool compiled = false;         // it came from a GLPK container
  bool inverted = false;         // the container stored its payload inverted
};

// A script file's bytes as read by the runtime: a name whose extension holds
// ".scb" is a GLPK container. False when the container does not decode.
bool ReadScriptSource(std::string_view name, std::vector<uint8_t> file, ScriptSource& source);

// The UTF-8 text for content; false with error "line L, column C: ..." when a
// byte or character of content has no Unicode form that converts back to it.
bool DecodeScriptText(const ScriptSource& source, std::string& utf8, std::string& error);

struct EncodedScript {
  std::string sjis;
  bool keptLineEnds = false;
  bool invertedGiven = false;  // the header names the container form
  bool inverted = false;
};
// The Shift-JIS text for utf8 (header line removed, line ends as the header
// says); false with error "line L, column C: ..." for a character with no
// Shift-JIS form, one whose second byte would be read as a brace, or a byte
// that is not UTF-8.
bool EncodeScriptText(std::string_view utf8, EncodedScript& out, std::string& error);

}  // namespace sce::tool
