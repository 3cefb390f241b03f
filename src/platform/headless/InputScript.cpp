/*
 * Parses the text of an input script, line by line, into timed events and three untimed queues of
 * answers, texts and faces. Each line is trimmed, its first word picks the kind, and the remaining
 * words are taken off the front of a view as they are checked. The first bad line ends the parse
 * with an error that starts with its number. At the end the events are sorted by time, which
 * HeadlessPlatform relies on when it walks them.
 */
#include "platform/headless/InputScript.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace sce {
namespace {

bool ParseInt(std::string_view s, int& out) {
  // from_chars does not accept a leading plus, which "wheel +1" needs.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole word must be a number that fits an int: "12x", an empty word and an overflow all
  // fail.
  return ec == std::errc() && p == s.data() + s.size();
}

std::string Upper(std::string_view s) {
  std::string u(s);
  // The cast matters: toupper is undefined for negative values, which bytes above 0x7F can be as
  // plain char.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Splits off the first blank-separated word; the rest keeps inner blanks.
std::string_view NextWord(std::string_view& rest) {
  size_t b = rest.find_first_not_of(" \t");
  if (b == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(b);
  size_t e = rest.find_first_of(" \t");
  std::string_view w = rest.substr(0, e);
  rest = e == std::string_view::npos ? std::string_view{} : rest.substr(e);
  return w;
}

std::string Lower(std::string_view s) {
  std::string l(s);
  for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l;
}

std::string_view Trim(std::string_view s) {
  // Dropping '\r' as well lets scripts with CRLF line ends parse.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  // Returns nullopt, so a caller can report and leave in one statement; whatever was collected so
  // far is discarded.
  auto fail = [&](const std::string& why) {
    error = std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // The views below point into raw and last only until the next getline, so anything kept is
    // copied into a string.
    std::string_view line = raw;
    if (size_t hash = line.find('#');
        hash != std::string_view::npos && line.substr(0, hash).find_first_not_of(" \t") == std::string_view::npos)
      line = {};  // a whole-line comment
    line = Trim(line);
    if (line.empty()) continue;
    std::string_view rest = line;
    std::string word = Upper(NextWord(rest));
    // Texts and face names may contain '#', so "text #1" queues "#1". On other lines it starts a
    // comment, even inside a screenshot path.
    if (word != "TEXT" && word != "FACE") {
      if (size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    }
    if (word == "ANSWER") {
      std::string a = Upper(Trim(rest));
      if (a != "YES" && a != "NO") return fail("answer must be yes or no");
      script.answers.push_back(a == "YES");
      continue;
    }
    if (word == "TEXT") {
      // An empty text is allowed and answers a dialog with an empty string, whereas a face needs a
      // name.
      script.texts.emplace_back(Trim(rest));
      continue;
    }
    if (word == "FACE") {
      std::string_view f = Trim(rest);
      if (f.empty()) return fail("face needs a name");
      script.faces.emplace_back(f);
      continue;
    }
    if (word != "AT") return fail("expected 'at MS EVENT', 'answer', 'text' or 'face', got '" + word + "'");
    ScriptedEvent ev;
    ev.line = lineNo;
    int ms;
    // ms has no value until ParseInt succeeds, so the range test must come second.
    if (!ParseInt(NextWord(rest), ms) || ms < 0) return fail("'at' needs a time in milliseconds");
    ev.atMs = static_cast<uint32_t>(ms);
    std::string verb = Upper(NextWord(rest));
    auto xy = [&]() {
      // The two words are taken in order, X then Y. Negative coordinates are accepted, but a third
      // word is an error.
      std::string_view a = NextWord(rest), b = NextWord(rest);
      return ParseInt(a, ev.x) && ParseInt(b, ev.y) && Trim(rest).empty();
    };
    auto noArgs = [&]() { return Trim(rest).empty(); };
    if (verb == "MOVE" || verb == "DOWN" || verb == "UP" || verb == "CLICK") {
      ev.kind = verb == "MOVE"   ? ScriptedEvent::Kind::Move
                : verb == "DOWN" ? ScriptedEvent::Kind::Down
                : verb == "UP"   ? ScriptedEvent::Kind::Up
                                 : ScriptedEvent::Kind::Click;
      if (!xy()) return fail(std::string(Lower(verb)) + " needs X Y");
    } else if (verb == "RCLICK") {
      ev.kind = ScriptedEvent::Kind::RClick;
      if (!noArgs()) return fail("rclick takes no arguments");
    } else if (verb == "KEY") {
      ev.kind = ScriptedEvent::Kind::Key;
      std::string_view name = NextWord(rest);
      ev.value = VirtualKeyFromName(name);
      // A negative value stands for a name that is not known.
      if (ev.value < 0 || !noArgs()) return fail("unknown key '" + std::string(name) + "'");
    } else if (verb == "WHEEL") {
      ev.kind = ScriptedEvent::Kind::Wheel;
      std::string_view d = NextWord(rest);
      if (!ParseInt(d, ev.value) || (ev.value != 1 && ev.value != -1) || !noArgs()) return fail("wheel needs +1 or -1");
    } else if (verb == "CTRL") {
      std::string d = Upper(NextWord(rest));
      if ((d != "DOWN" && d != "UP") || !noArgs()) return fail("ctrl needs down or up");
      ev.kind = d == "DOWN" ? ScriptedEvent::Kind::CtrlDown : ScriptedEvent::Kind::CtrlUp;
    } else if (verb == "SCREENSHOT" || verb == "DUMPVARS") {
      ev.kind = verb == "SCREENSHOT" ? ScriptedEvent::Kind::Screenshot : ScriptedEvent::Kind::DumpVars;
      // The path is the rest of the line, so it may contain blanks and keeps its case.
      ev.path = std::string(Trim(rest));
      if (ev.path.empty()) return fail(verb == "SCREENSHOT" ? "screenshot needs a path" : "dumpvars needs a path");
      // The comparison is case-sensitive: "a.PNG" is refused.
      if (verb == "SCREENSHOT" && !ev.path.ends_with(".png"))
        return fail("a screenshot is written as PNG: its name ends in .png");
    } else if (verb == "CRASH") {
      ev.kind = ScriptedEvent::Kind::Crash;
      const std::string name = Upper(NextWord(rest));
      // Scripts use names because signal numbers can differ between systems. The number found is
      // what HeadlessPlatform raises.
      static constexpr std::pair<const char*, int> kSignals[] = {
          {"SEGV", SIGSEGV}, {"ABRT", SIGABRT}, {"BUS", SIGBUS}, {"FPE", SIGFPE}, {"ILL", SIGILL}};
      // No signal in the table is 0, so 0 still standing after the loop means the name was not
      // found.
      ev.value = 0;
      for (auto [n, sig] : kSignals)
        if (name == n) ev.value = sig;
      if (ev.value == 0 || !noArgs()) return fail("crash needs SEGV, ABRT, BUS, FPE or ILL");
    } else if (verb == "QUIT") {
      ev.kind = ScriptedEvent::Kind::Quit;
      if (!noArgs()) return fail("quit takes no arguments");
    } else {
      return fail("unknown event '" + verb + "'");
    }
    script.events.push_back(std::move(ev));
  }
  // Lines may come in any time order. The sort has to be stable so that events of the same
  // millisecond, such as a down and its up, keep their order in the script.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.atMs < b.atMs; });
  return script;
}

}  // namespace sce
