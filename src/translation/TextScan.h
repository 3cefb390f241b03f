#pragma once
// The texts a script shows, found the way the interpreter reads them: the
// text of each Print statement and each text of a Select, as the statement
// gives them before any variable is substituted (a Print's CR LF already
// turned into "/n").
#include <string>
#include <string_view>
#include <vector>

namespace sce::translation {

struct StatementTexts {
  bool isPrint = false;
  bool isSelect = false;
  std::vector<std::string> texts;  // the Print text, or the Select texts in order
};

// What one statement (as the statement reader cut it) shows.
StatementTexts TextsOfStatement(std::string_view statement);

struct FoundText {
  int offset = 0;  // the statement's first byte
  int line = 0;    // its line, from 1
  int item = 0;    // kPrintItem, or the choice's number from 1
  std::string sjis;
};

// Every Print text and Select text of a script, in the order they stand;
// empty texts are left out.
std::vector<FoundText> ScanTexts(std::string_view scriptText);

}  // namespace sce::translation
