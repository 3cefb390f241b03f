// Switching pages: the stack of pages to return to, tearing the page left
// down, building the new one, and what the game page finds when it returns.
#include <string>

#include "graphics/combine/DrawMode.h"
#include "input/WidgetCommands.h"
#include "pages/PageTexts.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"
#include "shell/Texts.h"

namespace sce {

namespace {

constexpr int kFirstPageWidget = 100;
constexpr int kFirstPageLayer = 1500;
constexpr int kLeaveTitleMs = 750;

}  // namespace

// Pages that cannot be built (the game's sce.toml has no table for them):
// switching to one is refused with a diagnostic, and the page shown stays.
bool CEngine::PageAvailable(int number) const {
  switch (number) {
    case page::kNone:
    case page::kTitle:
    case page::kGame:
    case page::kConfig:
    case page::kSave:
    case page::kLoad:
    case page::kBacklog:
    case page::kNoBuilder:
    case page::kSystemMenu:
    case page::kMusicRoom:
      return true;
    // The gallery and the recollection need the game's tables.
    case page::kGallery:
      return !pages.extras.slots.empty();
    case page::kRecollection:
      return !pages.extras.scenePages.empty();
    default:
      return false;
  }
}

void CEngine::SetPage(int number, bool push) {
  ReportCall("SetPage", {number, push});
  SwitchPage(number, push);
}

void CEngine::SwitchPage(int number, bool push) {
  if (!PageAvailable(number)) {
    platform.Diag().Note("page " + std::to_string(number) + " is not available; staying on page " +
                         std::to_string(Page()));
    // A menu that did not open from the game leaves the game as it was.
    if (Page() == page::kGame) ReleaseThumbnail();
    return;
  }
  int left = Page();
  if (!pages.Record(left, push)) ShowError(Utf8ToSjis(texts::kErrorCaption), Utf8ToSjis(pagetexts::kPageError));
  StopVoices();
  LeavePage();
  InputForgetPointer();
  pages.SetCurrent(page::kNone);
  // An unconfirmed change of the picture set made on the configuration page
  // is dropped when the player goes on to another menu page.
  bool menuPage = number == page::kSave || number == page::kLoad || number == page::kSystemMenu;
  if (menuPage && left == page::kConfig && GetSysInt("$sys_simaold") != GetSysInt("$sys_simapan"))
    SetSysVar("$sys_simapan", std::to_string(GetSysInt("$sys_simaold")));
  BeginLoadBatch();
  switch (number) {
    case page::kTitle:
      BuildTitlePage();
      break;
    case page::kGame:
      EnterGamePage();
      break;
    case page::kConfig:
      BuildConfigPage();
      break;
    case page::kSave:
    case page::kLoad:
      BuildSaveOrLoadPage(number == page::kSave);
      break;
    case page::kBacklog:
      BuildBacklogPage();
      break;
    case page::kGallery:
      BuildCgPage();
      break;
    case page::kRecollection:
      BuildScenePage();
      break;
    case page::kMusicRoom:
      BuildMusicPage();
      break;
    case page::kSystemMenu:
      BuildSystemMenuPage();
      break;
    default:
      break;
  }
  EndLoadBatch();
  if (left == page::kTitle) StartTransition(kLeaveTitleMs, DRAW_ALPHA, nullptr, false);
  if (gfx.screen) gfx.screen->ResetPacing();
  pages.SetCurrent(number);
}

void CEngine::LeavePage() {
  pages.MarkBuilt();
  CloseCgViewerTask();
  gfx.tasks.PauseUpTo(0);
  CScreen* screen = gfx.screen.get();
  if (screen) {
    // The scene below was frozen while the page was shown; it comes back whole.
    screen->SetStartIndex(0);
    screen->AddDirty(Rect{0, 0, 800, 600});
  }
  input.list.base = 0;
  // The page's layers go in one pass before its widgets are released; the
  // widgets then find their layers gone, and removing them one by one
  // would walk every combine for each of hundreds of layers.
  if (screen) screen->RemoveLayersFrom(kFirstPageLayer);
  ReleaseWidgetsFrom(input.list, screen, kFirstPageWidget);
  input.list.RemoveLeaveWidget();
}

void CEngine::ReturnPage() {
  ReportCall("ReturnPage");
  int simapan = GetSysInt("$sys_simapan");
  int simaold = GetSysInt("$sys_simaold");
  if (HasThumbnail() && simaold != simapan && SceneSnapshotExists()) {
    if (AskYesNo(Utf8ToSjis(pagetexts::kModeWarningCaption), Utf8ToSjis(pagetexts::kModeWarning))) {
      SetSysVar("$sys_simaold", std::to_string(simapan));
      SetSysVar("$conf_text", "0");
      SetSysVar("$conf_back", "0");
      RewindToSceneStart(simapan);
    } else if (Page() != page::kConfig) {
      SetSysVar("$sys_simapan", std::to_string(simaold));
    }
    return;
  }
  // The extras pages play their own music; it does not follow the player out.
  if (Page() > page::kBacklog && Page() != page::kSystemMenu) StopSound(0, 0, true);
  if (pages.Depth() == 0) return;
  SwitchPage(pages.Pop(), false);
}

void CEngine::EnterGamePage() {
  // Only a return from a menu opened from the game has anything to do; the
  // game's layers are still in place.
  if (!HasThumbnail()) return;
  ReleaseThumbnail();
  if (GetSysInt("$conf_text") == 1) {
    SetSysVar("$conf_text", "0");
    if (!WindowHiddenByPlayer()) ToggleWindowByPlayer();
  } else if (GetSysInt("$conf_back") == 1) {
    SetSysVar("$conf_back", "0");
    QueueLine("SetPage(6,1)");
  }
  // Skipping goes on where it was interrupted.
  if (GetSysInt("$sys_curskip") == 1 && GetSysInt("$sys_skipmode") == 1) InputClick(0, 0);
  ApplyModeImages();
}

}  // namespace sce
