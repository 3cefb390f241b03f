// The three questions of the menu pages: back to the title, quit, and the end
// of a scene replayed from the recollection page.
#include "input/Input.h"
#include "pages/PageTexts.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"
#include "shell/Texts.h"

namespace sce {

namespace {
void BackToNormal(CEngine& e, int widgetId) {
  if (CInput* w = e.input.list.FindId(widgetId)) w->SetState(widget::kNormal);
}
}  // namespace

void CEngine::ConfirmTitleReturn(int widgetId) {
  if (!AskYesNo(Utf8ToSjis(pagetexts::kTitleReturnCaption), Utf8ToSjis(pagetexts::kTitleReturnQuestion))) {
    BackToNormal(*this, widgetId);
    return;
  }
  // The main loop ends this game and calls the title with $IsTitle 1.
  pages.SetTitleArgument(1);
  EndGameAfterThisStep();
}

void CEngine::ConfirmEndGame(int widgetId) {
  if (!AskYesNo(Utf8ToSjis(texts::kQuitCaption), Utf8ToSjis(texts::kQuitQuestion))) {
    BackToNormal(*this, widgetId);
    return;
  }
  QuitGame();
}

void CEngine::ConfirmEndKaisou(int widgetId) {
  // Without the recollection page there is nothing to end the replay into.
  if (!PageAvailable(page::kRecollection)) {
    platform.Diag().Note("IsEndKaisou: the recollection page is not available");
    BackToNormal(*this, widgetId);
    return;
  }
  if (!AskYesNo(Utf8ToSjis(pagetexts::kEndKaisouCaption), Utf8ToSjis(pagetexts::kEndKaisouQuestion))) {
    BackToNormal(*this, widgetId);
    return;
  }
  LeavePage();
  ResetGame();
  pages.Drop(2);
  SetPage(page::kRecollection, false);
}

}  // namespace sce
