#include "shell/Dialogs.h"

#include <cstdio>

#include "common/ShiftJis.h"
#include "platform/TextCodec.h"
#include "shell/Texts.h"

namespace sce {
namespace {

constexpr size_t kNameBytes = 8, kCommentBytes = 30;
// The edit field holds at most this many bytes, as the dialogs' text buffer.
constexpr size_t kFieldBytes = 259;

// Asks until the text passes the check; each refusal is a message box and an empty field.
bool AskChecked(Platform& platform, const TextDialogRequest& request, std::string& text, size_t maxBytes,
                const char* tooLong) {
  std::string entry = text;
  for (;;) {
    if (!platform.TextDialog(request, entry)) return false;
    std::string problem = CheckFullWidth(entry, maxBytes, tooLong);
    if (problem.empty()) {
      text = entry;
      return true;
    }
    platform.MessageBox("", Utf8ToSjis(problem), MessageBoxKind::Warning);
    entry.clear();
  }
}

}  // namespace

std::string CheckFullWidth(const std::string& sjis, size_t maxBytes, const char* tooLongMessage) {
  if (sjis.size() > maxBytes) return tooLongMessage;
  // Two bytes at a time, each step a double-byte character.
  for (size_t i = 0; i < sjis.size(); i += 2) {
    if (!IsDoubleByteLead(sjis[i]) || i + 1 >= sjis.size()) return texts::kFullWidthOnly;
  }
  return {};
}

void EnterNameDialog(Platform& platform, std::string& text, int mode) {
  TextDialogRequest request;
  request.captionSjis = Utf8ToSjis(texts::kNameCaption);
  request.linesSjis = {Utf8ToSjis(mode == 0 ? texts::kFamilyNamePrompt : texts::kGivenNamePrompt),
                    Utf8ToSjis(texts::kNameNote)};
  request.okLabelSjis = "OK";
  request.maxBytes = kFieldBytes;
  AskChecked(platform, request, text, kNameBytes, texts::kNameTooLong);
}

int SaveCommentDialog(Platform& platform, std::string& text, int slot) {
  char question[128];
  std::snprintf(question, sizeof question, texts::kSaveQuestion, slot + 1);
  TextDialogRequest request;
  request.captionSjis = Utf8ToSjis(texts::kSaveCaption);
  request.linesSjis = {Utf8ToSjis(question)};
  request.notesSjis = {Utf8ToSjis(texts::kCommentNote)};
  request.okLabelSjis = Utf8ToSjis(texts::kYes);
  request.cancelLabelSjis = Utf8ToSjis(texts::kCancel);
  request.maxBytes = kFieldBytes;
  return AskChecked(platform, request, text, kCommentBytes, texts::kCommentTooLong) ? kDialogConfirmed : kDialogCancelled;
}

void ChooseFaceDialog(Platform& platform, std::string& face) {
  std::string chosen = face;
  if (platform.FaceDialog(chosen) && !chosen.empty()) face = chosen;
}

std::string SaveTimeStyle() { return Utf8ToSjis("%02d年%02d月%02d日 %02d:%02d:%02d"); }

std::string FormatLocalTime(Platform& platform, const std::string& style) {
  LocalTime t = platform.GetLocalTime();
  char buffer[256];
  // The style is the program's own constant, never outside input.
  int n =
      std::snprintf(buffer, sizeof buffer, style.c_str(), t.year - 2000, t.month, t.day, t.hour, t.minute, t.second);
  return n < 0 ? std::string() : std::string(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}

}  // namespace sce
