// The text stream (--text-out): one JSON line per message shown and per
// choice offered, and one when the choice is taken, for reading aids and
// translation tools that follow the game. Lines:
//   {"kind":"message","ms":N,"script":S,"line":N,"speaker":S|null,"text":S,"voice":S|null,"read":B}
//   {"kind":"choice","ms":N,"script":S,"line":N,"command":S,"choices":[S,...]}
//   {"kind":"chosen","ms":N,"index":N,"text":S}
// ms counts from the start of the run (virtual headless); line 0 is a
// statement the game ran as text.
#include <string>

#include "message/BacklogStore.h"
#include "message/JsonText.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

std::string Place(CEngine& e) {
  const ScriptState& s = e.script;
  int line = 0;
  if (s.queuedLines == 0 && !s.text.empty())
    line = e.script.lines.Place(s.text, size_t(std::max(s.statementStart, 0))).line;
  return "\"script\":" + JsonQuoted(SjisToUtf8(s.scriptName)) + ",\"line\":" + std::to_string(line);
}

std::string Head(CEngine& e, const char* kind) {
  return std::string("{\"kind\":\"") + kind + "\",\"ms\":" + std::to_string(e.RunMilliseconds());
}

void Write(CEngine& e, const std::string& line) {
  LineStream& out = e.platform.TextOut();
  if (!out.WriteLine(line)) e.platform.Diag().Note("text stream closed: " + out.Error());
}

}  // namespace

void CEngine::StreamMessage(const std::string& shownSjis, const char* voice, bool read) {
  if (!platform.TextOut().IsOpen()) return;
  // The text as the backlog keeps it, its "/n" breaks as line feeds.
  std::string plain = SjisToUtf8(StripBacklogMarkup(shownSjis));
  for (size_t at = 0; (at = plain.find("/n", at)) != std::string::npos;) plain.replace(at, 2, "\n");
  const std::string name = GetScopeVar(0, "$Print_name");
  const bool named = !name.empty() && name[0] != '0';
  std::string line = Head(*this, "message") + "," + Place(*this) +
                     ",\"speaker\":" + (named ? JsonQuoted(SjisToUtf8(name)) : "null") + ",\"text\":" + JsonQuoted(plain) +
                     ",\"voice\":" + (voice && *voice ? JsonQuoted(SjisToUtf8(voice)) : "null") +
                     ",\"read\":" + (read ? "true" : "false") + "}";
  Write(*this, line);
}

void CEngine::StreamChoice(const char* command, const char* target, const std::vector<std::string>& textsSjis) {
  if (!platform.TextOut().IsOpen()) return;
  TextStreamState& s = msg.stream;
  s.texts.clear();
  std::string list;
  for (const std::string& t : textsSjis) {
    s.texts.push_back(SjisToUtf8(t));
    list += (list.empty() ? "" : ",") + JsonQuoted(s.texts.back());
  }
  // Without a variable the choice taken cannot be told.
  s.target = target ? target : "";
  s.choicePending = !s.target.empty();
  Write(*this, Head(*this, "choice") + "," + Place(*this) + ",\"command\":\"" + command + "\",\"choices\":[" + list +
                   "]}");
}

void CEngine::StreamChoiceTaken(const std::string& lineSjis) {
  TextStreamState& s = msg.stream;
  if (!s.choicePending || !platform.TextOut().IsOpen()) return;
  // The choice's buttons set its variable with "target=k" when it is taken.
  if (lineSjis.size() <= s.target.size() + 1 || lineSjis.compare(0, s.target.size(), s.target) != 0 ||
      lineSjis[s.target.size()] != '=')
    return;
  const std::string digits = lineSjis.substr(s.target.size() + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 3) return;
  const int k = std::stoi(digits);
  if (k < 1 || size_t(k) > s.texts.size()) return;
  s.choicePending = false;
  Write(*this, Head(*this, "chosen") + ",\"index\":" + std::to_string(k) + ",\"text\":" + JsonQuoted(s.texts[size_t(k - 1)]) +
                   "}");
}

}  // namespace sce
