/*
 * Shows a modal box through the presenter when one is set and the window exists, otherwise through
 * the backend's own box, and logs the answer.
 */
#include "platform/Platform.h"

namespace sce {

MessageBoxAnswer Platform::MessageBox(const std::string& captionSjis, const std::string& textSjis,
                                      MessageBoxKind kind) {
  if (kind == MessageBoxKind::Error) ++errorBoxes_;
  MessageBoxAnswer answer = (presenter_ && HasWindow()) ? presenter_->Show(captionSjis, textSjis, kind)
                                                        : NativeMessageBox(captionSjis, textSjis, kind);
  // Logged after the box closes, since the line carries the answer.
  diag_.LogBox(captionSjis, textSjis,
               answer == MessageBoxAnswer::Yes  ? "yes"
               : answer == MessageBoxAnswer::No ? "no"
                                                : "ok");
  return answer;
}

}  // namespace sce
