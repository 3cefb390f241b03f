#pragma once
// Script sources are UTF-8 with LF line ends; the engine reads Shift-JIS with
// CR LF, plain or compiled into a GLPK container.
#include <string>

#include "GameOutput.h"

namespace sce::demo {

// The script as the engine reads it. False (error set, naming the line) when
// a character has no Shift-JIS form, or when its second byte is a brace: the
// engine's index of functions looks for braces byte by byte.
bool ConvertScript(const std::string& utf8, std::string& sjis, std::string& error);

// A compiled script: the text in a GLPK container, payload inverted.
bool CompileScript(const std::string& sjis, Bytes& file);

}  // namespace sce::demo
