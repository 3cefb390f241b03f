#pragma once
// Textual substitution of variables: every "$name" that a list holds with a
// value is replaced by that value before a statement is parsed or evaluated.
#include <string>

#include "script/VarList.h"

namespace sce {

// Replacements allowed per text. A value that contains its own name would
// otherwise expand forever; the bound stops it with the text as far as it got.
// No text grows beyond the length bound either, so values built from
// self-referencing assignments stay bounded from one statement to the next.
// The work is bounded too: each replacement scans and builds the text once,
// and the first refusal ends the substitution of that text.
constexpr int kMaxSubstitutions = 128;
constexpr size_t kMaxSubstitutedLength = 8192;

// A name byte: a decimal digit or a byte in 'A' (0x41) .. 'z' (0x7A).
constexpr bool IsNameByte(char c) { return (c >= '0' && c <= '9') || (c >= 0x41 && c <= 0x7A); }

// True when anything was replaced. boundHit, when given, is set when the
// bound stopped the expansion.
bool SubstituteVars(const CVarList& list, std::string& text, bool* boundHit = nullptr);

}  // namespace sce
