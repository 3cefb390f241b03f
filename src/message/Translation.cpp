// A translation shown over the game's own texts. The tables are read once at
// start: --translation FILE, or else every translation/*.tsv of the game
// folder. A Print or Select statement read from a script is looked up by its
// script and offset; when the table has a text for it and the original is the
// one the table was made from (same hash), that text goes on in the
// original's place, so the layout, the backlog, the text stream and the saves
// all see the text shown. Anything else shows the original with one diag line.
#include <algorithm>

#include "message/MessageLayer.h"
#include "message/WordWrap.h"
#include "shell/Engine.h"
#include "translation/TextScan.h"

namespace sce {

namespace {

constexpr size_t kMaxTableBytes = size_t(64) << 20;
constexpr const char* kTableFolder = "translation";

bool IsTableName(const std::string& name) {
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".tsv";
}

// The table's rows, or false with the reason in error.
bool ReadTableFile(FileSystem& files, const std::string& path, std::vector<translation::Row>& rows,
                   std::string& error) {
  bool tooLarge = false;
  auto bytes = files.ReadAll(path, kMaxTableBytes, &tooLarge);
  if (!bytes) {
    error = tooLarge ? path + ": larger than 64 MiB" : "cannot read " + path;
    return false;
  }
  return translation::ReadTable(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path,
                                rows, error);
}

}  // namespace

void CEngine::LoadTranslation() {
  translation::Overlay& overlay = msg.translation;
  std::vector<std::string> notes;
  std::vector<translation::Row> rows;
  std::string error;
  if (!options.translationPath.empty()) {
    // A table the player names must be right: the run stops as for a bad argument.
    if (!ReadTableFile(platform.Files(), options.translationPath, rows, error)) {
      platform.Diag().Fatal(error);
      throw EngineExit{2};
    }
    overlay.Add(rows, options.translationPath, notes);
  } else if (platform.Files().IsDirectory(kTableFolder)) {
    std::vector<std::string> names = platform.Files().List(kTableFolder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string path = std::string(kTableFolder) + "/" + name;
      if (!IsTableName(name) || !platform.Files().IsFile(path)) continue;
      if (!ReadTableFile(platform.Files(), path, rows, error)) {
        platform.Diag().Warn(error + "; the table is not used");
        continue;
      }
      overlay.Add(rows, path, notes);
    }
  }
  for (const std::string& note : notes) platform.Diag().Warn(note);
  if (overlay.Active()) platform.Diag().Note("translation: " + std::to_string(overlay.Size()) + " texts");
}

namespace {

// The table's text for the item of the current statement, when it is there
// and made from this original; otherwise null, with one diag line.
const translation::Shown* TranslationFor(CEngine& e, int item, const std::string& original) {
  const translation::Shown* shown =
      e.msg.translation.Find(e.script.scriptName, e.script.statementStart, item);
  const std::string what = item == translation::kPrintItem ? "text" : "choice " + std::to_string(item);
  if (!shown) {
    e.NoteAtStatement("no translation of the " + what + "; the original is shown", e.script.statementStart);
    return nullptr;
  }
  if (shown->hash != translation::TextHash(original)) {
    e.NoteAtStatement("the original " + what + " changed since the translation was made; the original is shown",
                      e.script.statementStart);
    return nullptr;
  }
  return shown;
}

// The current statement's texts, when it was read from a script (a line the
// game runs as text has no place a table could name).
bool StatementTexts(CEngine& e, translation::StatementTexts& texts) {
  if (!e.msg.translation.Active() || e.script.queuedLines > 0 || e.script.text.empty()) return false;
  texts = translation::TextsOfStatement(e.script.statement);
  return !texts.texts.empty();
}

}  // namespace

std::string CEngine::ShownPrintText(const char* given) {
  std::string original = given ? given : "";
  translation::StatementTexts texts;
  if (!StatementTexts(*this, texts) || !texts.isPrint || texts.texts[0].empty()) return original;
  const translation::Shown* shown = TranslationFor(*this, translation::kPrintItem, texts.texts[0]);
  // A "translation" that is the original (a table filled with the originals
  // to be overwritten) shows exactly as the original does, unwrapped.
  if (!shown || shown->sjis == texts.texts[0]) return original;
  std::string text = shown->sjis;
  SubstituteScopes(text);
  // Lines break where the message area ends; without a message layer nothing is drawn.
  CLayer* layer = FindMessageLayer(*this);
  if (!layer) return text;
  const PrintParams params = PrintParamsFromVars(*this, false);
  const Rect area = layer->Placement();
  // The same margin on the right as on the left, and clear of the window's buttons.
  int limit = area.right - (params.x - area.left);
  if (limit <= params.x) limit = area.right;
  limit = std::min(limit, kWindowButtonsX - kWindowButtonsGap);
  const bool joined = msg.joinFlag == 1;
  return WrapToWidth(platform.Fonts(), text, params, joined ? msg.joinX : params.x, joined ? msg.joinY : params.y,
                     limit);
}

void CEngine::ShowChoiceTexts(std::vector<std::string>& shownTexts) {
  translation::StatementTexts texts;
  if (!StatementTexts(*this, texts) || !texts.isSelect) return;
  for (size_t k = 0; k < shownTexts.size() && k < texts.texts.size(); ++k) {
    if (texts.texts[k].empty()) continue;
    const translation::Shown* shown = TranslationFor(*this, int(k) + 1, texts.texts[k]);
    if (!shown) continue;
    shownTexts[k] = shown->sjis;
    SubstituteScopes(shownTexts[k]);
  }
}

}  // namespace sce
