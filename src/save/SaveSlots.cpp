// The slots of the save and load pages: the slot page shown, each slot
// button's label and actions, the information area, and saving into and
// loading from a slot.
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "input/Input.h"
#include "input/InputButton.h"
#include "input/InputList.h"
#include "platform/TextCodec.h"
#include "save/SavePages.h"
#include "save/SavePaths.h"
#include "save/SaveTexts.h"
#include "shell/Dialogs.h"
#include "shell/Engine.h"

namespace sce {
namespace {

using namespace savepage;

constexpr int kHoverList = 1, kClickList = 2;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kBold = 1;

// A format with a single %d may leave b out: surplus arguments are ignored by snprintf.
std::string Format(const char* format, int a, int b = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The name is converted once, on first use, and then lives until the program ends, so the c_str()
// pointers handed to the drawing calls stay valid.
const std::string& Gothic() {
  static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
  return face;
}
const std::string& Mincho() {
  static const std::string face = Utf8ToSjis("ＭＳ 明朝");
  return face;
}

bool OnSaveOrLoadPage(int p) { return p == page::kSave || p == page::kLoad; }

}  // namespace

// Shows slot page pageNo. With create the ten slot buttons are made; without it the existing ones
// are found by id and given new labels and actions. Out-of-range page numbers are clamped to 0..9.
void CEngine::SetSavePage(int pageNo, bool savePage, bool create) {
  pageNo = std::clamp(pageNo, 0, kSlotsPerPage - 1);
  LoadLayer(kPageTitleLayer, Format("./gfb/system/sav_page%02d.gfb", pageNo).c_str(), 65, 157, 0, 0, nullptr,
            DRAW_MASK);
  for (int k = 0; k < kSlotsPerPage; ++k) {
    // On slot page 3, k = 7 is slot 37 on widget 109, in the right column at x 266, y 151 + 64 * 2
    // = 279.
    const int slot = kSlotsPerPage * pageNo + k, id = kFirstSlotButton + k;
    const int x = k < 5 ? 58 : 266, y = 151 + 64 * (k % 5);
    CInput* b = nullptr;
    if (create) {
      b = CreateButton(0, kFirstSlotLayer + 3 * k, id, "./gfb/system/sav_05", x, y, 3, DRAW_MASK);
      if (b) b->blocking = 1;
    } else if ((b = input.list.FindId(id))) {
      b->SetState(0);
      // The old actions carry the slot numbers of the page shown before; kept, they would run
      // beside the new ones.
      b->ClearActions();
    }
    if (!b) continue;
    const bool exists = platform.Files().IsFile(SlotPath(slot));
    DrawSlotLabel(b, slot, exists);
    const std::string button = Format(savePage ? "SaveButton(%d,%d)" : "LoadButton(%d,%d)", id, slot);
    // Three cases: a filled slot shows its save and can be clicked, an empty one on the save page
    // can only be saved into, and an empty one on the load page gets no click action.
    if (exists) {
      b->AddScriptAction(kHoverList, Format("SetLoadStrings(%d)", slot));
      // Click actions are added in the order show, set button status, then save or load.
      b->AddScriptAction(kClickList, Format("SetLoadStrings(%d)", slot));
      b->AddScriptAction(kClickList, "SetBtnStatus(0,-1,102,112)");
      b->AddScriptAction(kClickList, button);
    } else if (savePage) {
      b->AddScriptAction(kHoverList, "SetLoadStrings(-1)");
      b->AddScriptAction(kClickList, button);
      b->AddAction(kClickList, 2, id, CInputList::kCmdNormal);
    } else {
      // An empty slot on the load page never lights up.
      b->AddScriptAction(kHoverList, "SetLoadStrings(-1)");
      b->AddAction(kHoverList, 2, id, CInputList::kCmdNormal);
    }
  }
  if (!savePage) {
    if (gfx.screen) gfx.screen->ShowLayer(kPreviewLayer, 0);
    ShowSlotInformation(" ", " ", " ");
  }
  // While the page is being built these buttons do not exist yet, so FindId's null is expected.
  for (int k = 0; k < kSlotsPerPage; ++k)
    if (CInput* b = input.list.FindId(kFirstPageButton + k)) b->SetState(k == pageNo ? 2 : 0);
  // Remembered so that the page opens again on the same ten slots.
  SetSysVar("$sys_topsaveno", std::to_string(pageNo));
}

// Redraws a slot button's label. The blank pictures go in first, so the former text goes with the
// old images. A file whose information cannot be read leaves the label blank, like an empty slot.
void CEngine::DrawSlotLabel(CInput* button, int slot, bool exists) {
  CLayer* normal = button->GetLayer(0);
  CLayer* hover = button->GetLayer(1);
  CLayer* pressed = button->GetLayer(2);
  if (!normal || !hover) return;
  const char* pictures[2] = {"./gfb/system/sav_0501.gfb", "./gfb/system/sav_0502.gfb"};
  CLayer* layers[2] = {normal, hover};
  for (int i = 0; i < 2; ++i) {
    // Taken before the image changes, so that the new one keeps the old position.
    const Rect at = layers[i]->Placement();
    layers[i]->SetImage(gfx.pictures.Load(platform, pictures[i]), at.left, at.top);
    layers[i]->AddDirty(layers[i]->Placement());
  }
  std::string gametime, time, scene;
  int simapan = 0;
  if (exists && ReadSaveInfo(SlotPath(slot), gametime, time, scene, simapan)) {
    for (CLayer* l : layers) {
      const int w = l->Placement().Width(), h = l->Placement().Height();
      DrawTextInLayer(l->Id(), 40, 6, w, h, 15, kBold, Gothic().c_str(), gametime.c_str(), kWhite, false);
      DrawTextInLayer(l->Id(), 6, 23, w, h, 15, kBold, Gothic().c_str(), time.c_str(), kWhite, false);
      DrawTextInLayer(l->Id(), 6, 40, w, h, 12, kBold, Gothic().c_str(), scene.c_str(), kWhite, false);
    }
  }
  // The pressed picture is a copy of the finished hover picture, so this must come after the text
  // is drawn. Clone gives the layer its own image.
  if (pressed && hover->Image()) {
    const Rect at = pressed->Placement();
    pressed->SetImage(hover->Image()->Clone(), at.left, at.top);
    pressed->AddDirty(pressed->Placement());
  }
}

void CEngine::ShowSlotInformation(const std::string& first, const std::string& second, const std::string& third) {
  DrawTextInLayer(kBaseLayer, 500, 367, 668, 386, 16, kBold, Gothic().c_str(), first.c_str(), kWhite, true);
  DrawTextInLayer(kBaseLayer, 502, 407, 732, 427, 16, kBold, Mincho().c_str(), second.c_str(), kWhite, true);
  DrawTextInLayer(kBaseLayer, 500, 448, 732, 467, 14, kBold, Gothic().c_str(), third.empty() ? " " : third.c_str(),
                  kWhite, true);
}

// May be called again with the same value: the icon is loaded only when its layer is absent.
void CEngine::ShowModeIcon(bool on) {
  if (!gfx.screen) return;
  if (on) {
    if (!gfx.screen->FindLayer(kModeIconLayer))
      LoadLayer(kModeIconLayer, "./gfb/system/sav_icon.gfb", 677, 354, 0, 0, nullptr, DRAW_MASK);
  } else {
    gfx.screen->RemoveLayer(kModeIconLayer);
  }
}

// Shows what a slot holds. For -1, an empty slot or an unreadable save it shows the resting
// display instead: the running game on the save page, blanks on the load page. On other pages it
// does nothing.
void CEngine::SetLoadStrings(int slot) {
  if (!OnSaveOrLoadPage(Page())) return;
  const bool savePage = Page() == page::kSave;
  CLayer* preview = gfx.screen ? gfx.screen->FindLayer(kPreviewLayer) : nullptr;
  std::string gametime, time, scene;
  int simapan = 0;
  // The range check comes first, so -1 is never made into a path. The texts are used only when all
  // four conditions hold.
  const bool filled = slot >= 0 && slot < kSlotCount && platform.Files().IsFile(SlotPath(slot)) &&
                      ReadSaveInfo(SlotPath(slot), gametime, time, scene, simapan);
  if (filled) {
    if (preview) {
      auto thumb = ReadThumbnail(SlotPath(slot));
      if (thumb && preview->Image() && thumb->CopyPixelsTo(*preview->Image())) {
        preview->SetVisible(1);
        preview->AddDirty(preview->Placement());
      }
    }
    ShowSlotInformation(gametime, time, scene);
    ShowModeIcon(simapan == 1);
  } else if (savePage) {
    if (preview && preview->Image()) {
      if (gfx.thumbnail) gfx.thumbnail->CopyPixelsTo(*preview->Image());
      preview->SetVisible(1);
      preview->AddDirty(preview->Placement());
    }
    // The second text stays blank here because the clock layer is shown in that place.
    ShowSlotInformation(GetScopeVar(0, "$save_gametime"), " ", GetScopeVar(0, "$save_scene"));
    ShowModeIcon(GetSysInt("$sys_simapan") == 1);
  } else {
    ShowSlotInformation(" ", " ", " ");
    if (preview) preview->SetVisible(0);
    ShowModeIcon(false);
  }
  // The clock at y 404 and the saved time drawn at y 407 share one spot, so only one of them is
  // shown at a time.
  if (savePage && gfx.screen) gfx.screen->ShowLayer(kClockLayer, filled ? 0 : 1);
}

// Asks for a comment, then writes the running game into the slot. The variables that belong in the
// save are set before WriteSaveFile, which stores the scopes as they are at that moment.
void CEngine::SaveButton(int widgetId, int slot) {
  auto* b = dynamic_cast<CInputButton*>(input.list.FindId(widgetId));
  if (!b || slot < 0 || slot >= kSlotCount) return;
  b->SetState(0);
  b->fired = 0;
  const std::string path = SlotPath(slot);
  // Must be asked before writing, as a successful write creates the file.
  const bool existed = platform.Files().IsFile(path);
  std::string comment;
  if (SaveCommentDialog(platform, comment, slot) != kDialogConfirmed) {
    SetLoadStrings(-1);
    return;
  }
  // An empty comment is still a confirmed save; $save_scene then keeps its present value.
  if (!comment.empty()) SetScopeVar(0, "$save_scene", comment);
  SetScopeVar(0, "$local_simapan", GetSysVar("$sys_simapan"));
  SetSysVar("$sys_newsaveno", std::to_string(slot));
  PlaySound(9, kQuickSaveSound, 0, 0);
  const bool written = WriteSaveFile(path, gfx.thumbnail.get());
  // The disk is asked again, so after a failed write the label still shows what the slot really
  // holds.
  DrawSlotLabel(b, slot, platform.Files().IsFile(path));
  // Keeps this comment from being carried into the next save.
  SetScopeVar(0, "$save_scene", " ");
  if (written && !existed) {
    // The slot now holds a save: under the mouse it shows it.
    b->ClearActions();
    b->AddScriptAction(kHoverList, Format("SetLoadStrings(%d)", slot));
    b->AddScriptAction(kClickList, Format("SetLoadStrings(%d)", slot));
    b->AddScriptAction(kClickList, "SetBtnStatus(0,-1,102,112)");
    b->AddScriptAction(kClickList, Format("SaveButton(%d,%d)", widgetId, slot));
    return;
  }
  SetLoadStrings(-1);
}

// Loads a slot after a yes/no question. Refusing brings back the resting display.
void CEngine::LoadButton(int widgetId, int slot) {
  auto* b = dynamic_cast<CInputButton*>(input.list.FindId(widgetId));
  if (!b || slot < 0 || slot >= kSlotCount) return;
  b->fired = 0;
  // Slots count from 0 but the player sees them from 1, so slot 36 is asked about as 37.
  if (!AskYesNo(Utf8ToSjis(save_texts::kLoadCaption), Utf8ToSjis(Format(save_texts::kLoadQuestion, slot + 1)))) {
    SetLoadStrings(-1);
    return;
  }
  b->SetState(0);
  const std::string path = SlotPath(slot);
  // The file may have gone since the button got its action.
  if (!platform.Files().IsFile(path)) {
    ShowSlotInformation(" ", " ", " ");
    return;
  }
  PlaySound(8, kQuickSaveSound, 0, 0);
  // Gives the sound half a second before LoadGame begins.
  WaitMilliseconds(500);
  if (!LoadGame(path)) {
    platform.MessageBox(save_texts::kErrorCaption, Utf8ToSjis(save_texts::kSlotUnreadable), MessageBoxKind::Error);
  }
}

// Scrolls the list so that its first row shows slot top. The rows are refilled in place by widget
// id, and rows without a button are skipped.
void CEngine::MoveSaveButton(int widgetId, int top) {
  // A list of eight rows 48 pixels high, widgets 106..113 from y 65. Each
  // row keeps its own layers; a row whose slot changed gets its label again.
  constexpr int kRows = 8, kFirstRow = 106;
  (void)widgetId;
  // Read before the variable is overwritten; the comparison at the end of the loop needs the old
  // value.
  const int oldTop = GetSysInt("$sys_topsaveno");
  // The highest top is 100 - 8 = 92, which shows slots 92..99 and keeps all rows on real slots.
  top = std::clamp(top, 0, kSlotCount - kRows);
  // Here the variable holds the first slot shown, whereas SetSavePage stores a slot page number in
  // it.
  SetSysVar("$sys_topsaveno", std::to_string(top));
  const bool savePage = Page() == page::kSave;
  for (int row = 0; row < kRows; ++row) {
    CInput* b = input.list.FindId(kFirstRow + row);
    if (!b) continue;
    const int slot = top + row;
    for (int i = 0; i < 4; ++i) {
      if (CLayer* l = b->GetLayer(i)) {
        // Row 2 is widget 108 at y 65 + 96 = 161.
        l->MoveTo(352, 65 + 48 * row);
        l->AddDirty(l->Placement());
      }
    }
    b->SetState(0);
    // The old actions name the slots shown before the move and must go before new ones are added.
    b->ClearActions();
    if (savePage) {
      b->AddScriptAction(kClickList, Format("SaveButton(%d,%d)", kFirstRow + row, slot));
    } else {
      b->AddScriptAction(kClickList, Format("LoadButton(%d,%d)", kFirstRow + row, slot));
      b->AddScriptAction(kHoverList, Format("SetLoadStrings(%d)", slot));
    }
    b->AddScriptAction(kClickList, "SetBtnStatus(0," + std::to_string(kFirstRow + row) + ",106,114)");
    // With the same top each row keeps its slot, so the save files need not be read again.
    if (top != oldTop) DrawSlotLabel(b, slot, platform.Files().IsFile(SlotPath(slot)));
  }
}

}  // namespace sce
