#pragma once
// Reading the text stream's JSON lines in tests: one flat object per line,
// whose values are strings, numbers, true, false, null or arrays of strings.
#include <string>
#include <vector>

namespace sce::test {

// The JSON string starting at text[at] (its opening quote), unescaped;
// at is left after its closing quote.
inline std::string JsonStringAt(const std::string& text, size_t& at) {
  std::string out;
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] != '\\' || at + 1 >= text.size()) {
      out += text[at];
      continue;
    }
    char c = text[++at];
    switch (c) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'u': out += "\\u" + text.substr(at + 1, 4), at += 4; break;  // kept as written
      default: out += c;
    }
  }
  ++at;
  return out;
}

// The value of a key as text: a string unescaped, anything else as written
// ("<none>" without the key).
inline std::string JsonField(const std::string& line, const std::string& key) {
  size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return "<none>";
  at += key.size() + 3;
  if (at < line.size() && line[at] == '"') return JsonStringAt(line, at);
  size_t end = line.find_first_of(",}]", at);
  return line.substr(at, end - at);
}

// The strings of an array value.
inline std::vector<std::string> JsonStrings(const std::string& line, const std::string& key) {
  std::vector<std::string> out;
  size_t at = line.find("\"" + key + "\":[");
  if (at == std::string::npos) return out;
  at += key.size() + 4;
  while (at < line.size() && line[at] == '"') {
    out.push_back(JsonStringAt(line, at));
    if (at < line.size() && line[at] == ',') ++at;
  }
  return out;
}

// The lines of a stream whose kind is kind.
inline std::vector<std::string> JsonLinesOfKind(const std::string& stream, const std::string& kind) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = stream.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = stream.substr(start, end - start);
    if (JsonField(line, "kind") == kind) out.push_back(line);
  }
  return out;
}

}  // namespace sce::test
