/*
 * Translates key names to Windows virtual-key numbers and back. Both directions search one table
 * first and then compute the regular runs: letters, digits, keypad digits and function keys. A
 * decimal number stands in for a key without a name.
 */
#include "platform/KeyNames.h"

#include <cctype>
#include <charconv>

namespace sce {
namespace {

struct KeyName {
  const char* name;
  int code;
};

// The first name of a code is the one VirtualKeyName gives.
constexpr KeyName kKeys[] = {
    {"BACK", 8},          {"BACKSPACE", 8},  {"TAB", 9},          {"RETURN", 13},     {"ENTER", 13},
    {"SHIFT", 16},        {"CONTROL", 17},   {"CTRL", 17},        {"MENU", 18},       {"ALT", 18},
    {"PAUSE", 19},        {"ESCAPE", 27},    {"ESC", 27},         {"SPACE", 32},      {"PRIOR", 33},
    {"PAGEUP", 33},       {"NEXT", 34},      {"PAGEDOWN", 34},    {"END", 35},        {"HOME", 36},
    {"LEFT", 37},         {"UP", 38},        {"RIGHT", 39},       {"DOWN", 40},       {"PRINTSCREEN", 44},
    {"SNAPSHOT", 44},     {"PRINT", 44},     {"INSERT", 45},      {"DELETE", 46},     {"KP_MULTIPLY", 106},
    {"KP_PLUS", 107},     {"ADD", 107},      {"KP_MINUS", 109},   {"SUBTRACT", 109},  {"KP_PERIOD", 110},
    {"KP_DIVIDE", 111},   {"SEMICOLON", 186}, {"EQUALS", 187},    {"PLUS", 187},      {"COMMA", 188},
    {"MINUS", 189},       {"PERIOD", 190},   {"SLASH", 191},      {"BACKQUOTE", 192}, {"LEFTBRACKET", 219},
    {"BACKSLASH", 220},   {"RIGHTBRACKET", 221}, {"QUOTE", 222},
};

// Succeeds only when the whole text is a number that fits an int. from_chars refuses a leading
// plus, so one is dropped first; the end check turns down "12A".
bool ParseInt(std::string_view s, int& out) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

int VirtualKeyFromName(std::string_view name) {
  std::string u(name);
  // toupper is undefined for negative values, which a plain char above 127 may have.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const KeyName& k : kKeys)
    if (u == k.name) return k.code;
  // These keys carry their ASCII codes. A lone digit ends here, before the number parse below, so
  // "5" is the digit key, 53.
  if (u.size() == 1 && ((u[0] >= 'A' && u[0] <= 'Z') || (u[0] >= '0' && u[0] <= '9'))) return u[0];
  if (u.size() == 4 && u.starts_with("KP_") && u[3] >= '0' && u[3] <= '9') return 96 + (u[3] - '0');
  if (u.size() >= 2 && u[0] == 'F') {
    int n;
    // F1 gives 112 and F24 gives 135; "F25" falls through and fails as a number too.
    if (ParseInt(std::string_view(u).substr(1), n) && n >= 1 && n <= 24) return 111 + n;
  }
  int code;
  if (ParseInt(u, code) && code > 0 && code < 256) return code;
  return -1;
}

std::string VirtualKeyName(int virtualKey) {
  for (const KeyName& k : kKeys)
    if (k.code == virtualKey) return k.name;
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return std::string(1, char(virtualKey));
  if (virtualKey >= 96 && virtualKey <= 105) return "KP_" + std::to_string(virtualKey - 96);
  if (virtualKey >= 112 && virtualKey <= 135) return "F" + std::to_string(virtualKey - 111);
  return std::to_string(virtualKey);
}

}  // namespace sce
