/*
 * Finds the texts a script shows by cutting it into statements and reading the arguments of Print
 * and Select. ScanTexts walks the script and passes each statement to TextsOfStatement, which
 * returns an empty list for one that shows nothing. What is found keeps its byte offset, line and
 * item number.
 */
#include "translation/TextScan.h"

#include "script/StatementCut.h"
#include "script/ScriptText.h"
#include "translation/TranslationTable.h"

namespace sce::translation {

StatementTexts TextsOfStatement(std::string_view statement) {
  StatementTexts out;
  std::string s(statement);
  if (s.empty()) return out;
  if (s[0] == '$') {
    // "$x = Select(...)"; a compound assignment ("$x += 1") shows nothing.
    const size_t eq = s.find('=');
    if (eq == std::string::npos) return out;
    // eq is at least 1 because s[0] is '$', so eq - 1 stays inside the string.
    const char op = s[eq - 1];
    if (op == '*' || op == '+' || op == '-' || op == '/') return out;
    s.erase(0, eq + 1);
  }
  const size_t paren = s.find('(');
  if (paren == std::string::npos) return out;
  const std::string name = Stripped(std::string_view(s).substr(0, paren));
  out.isPrint = EqualsNoCase(name, "Print");
  out.isSelect = !out.isPrint && EqualsNoCase(name, "Select");
  if (!out.isPrint && !out.isSelect) return out;
  std::string rest = s.substr(paren + 1);
  AppendArguments(rest, out.isPrint, out.texts);
  if (out.isPrint) out.texts.resize(1);  // the second argument is the voice
  return out;
}

std::vector<FoundText> ScanTexts(std::string_view text) {
  std::vector<FoundText> found;
  int line = 1;
  size_t counted = 0;  // bytes of text whose line feeds are in line
  StatementCut cut;
  for (size_t from = 0; CutNextStatement(text, from, cut); from = cut.next) {
    const StatementTexts shown = TextsOfStatement(cut.text);
    if (shown.texts.empty()) continue;
    // Counting resumes at the last statement that showed a text, so no stretch is counted twice.
    for (size_t i = counted; i < size_t(cut.start); ++i)
      if (text[i] == '\n') ++line;
    counted = size_t(cut.start);
    for (size_t k = 0; k < shown.texts.size(); ++k) {
      // An empty text still uses up its number: "a", "", "c" give items 1 and 3.
      if (shown.texts[k].empty()) continue;
      found.push_back({cut.start, line, shown.isPrint ? kPrintItem : int(k) + 1, shown.texts[k]});
    }
  }
  return found;
}

}  // namespace sce::translation
