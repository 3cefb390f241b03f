/*
 * Scans a statement's continuation lines for a known statement name directly before "(", the trace
 * that a forgotten ";" leaves behind.
 */
#include "script/MergedStatement.h"

#include "script/CommandTable.h"
#include "script/ScriptText.h"

namespace sce {

namespace {
constexpr bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

bool IsStatementName(std::string_view name) {
  return FindCommand(name) >= 0 || FindKeyword(name) >= 0 || EqualsNoCase(name, "Print");
}

std::vector<MergedCommand> FindMergedCommands(std::string_view text) {
  std::vector<MergedCommand> found;
  int line = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++line;
    size_t start = i + 1;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    size_t end = start;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    if (end == start || end >= text.size() || text[end] != '(') continue;
    std::string_view name = text.substr(start, end - start);
    if (IsStatementName(name)) found.push_back({line, start, std::string(name)});
  }
  return found;
}

}  // namespace sce
