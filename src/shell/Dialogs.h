#pragma once
// The game's small modal dialogs over the platform's dialog services: the
// protagonist's names, the save comment and the message face, with the checks
// the game makes of what was typed; and the local time as save records show it.
#include <string>

#include "platform/Platform.h"

namespace sce {

// The result of the save comment dialog.
constexpr int kDialogConfirmed = 1, kDialogCancelled = 2;

// mode 0 asks for the family name, 1 for the given name. text (Shift-JIS) is
// the initial value and receives the accepted name: full-width characters
// only, at most four (an empty name is accepted). The dialog stays open until
// a name passes; it cannot be cancelled.
void EnterNameDialog(Platform& platform, std::string& text, int mode);
// The comment typed when saving to slot (0-based): full-width only, at most
// fifteen. kDialogConfirmed with text set, or kDialogCancelled with text as it was.
int SaveCommentDialog(Platform& platform, std::string& text, int slot);
// The face for the message text; face is kept when the chooser is cancelled.
void ChooseFaceDialog(Platform& platform, std::string& face);
// The local date and time in style, a printf format taking year - 2000, month,
// day, hour, minute and second in that order (Shift-JIS in, Shift-JIS out).
std::string FormatLocalTime(Platform& platform, const std::string& style);
// The style of the save records' time: "%02d年%02d月%02d日 %02d:%02d:%02d" in Shift-JIS.
std::string SaveTimeStyle();

// The check both text dialogs make: empty when the text is acceptable, else
// the message (UTF-8) to show.
std::string CheckFullWidth(const std::string& sjis, size_t maxBytes, const char* tooLongMessage);

}  // namespace sce
