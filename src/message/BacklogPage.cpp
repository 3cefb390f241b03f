// The backlog page (page 6): the past messages as rows over a dimmed copy of
// the screen, a scroll bar with four buttons when they do not fit, and a
// clickable button over each voiced message that replays its voice.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "graphics/combine/LayerCombine.h"
#include "graphics/text/LayerText.h"
#include "input/InputBar.h"
#include "input/InputButton.h"
#include "input/WidgetCommands.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kBackgroundLayer = 1500, kThumbLayer = 1501, kTextLayer = 1503, kScrollLayer = 1504, kVoiceLayer = 1520;
constexpr int kBarId = 100, kScrollId = 101, kVoiceId = 110, kVoiceButtons = 10;
// The text area: 19 rows of 24 pixels; the layers sit at the screen's origin.
constexpr int kVisibleRows = CInputTextBar::kPageLines, kRowHeight = 24, kAreaTop = 18, kAreaLeft = 175,
              kAreaRight = 750, kTextX = 185, kTextDown = 2;
constexpr int kTextWidth = 756, kTextHeight = 500;
constexpr int kFontHeight = 20;
const Rect kTrack{756, 59, 776, 440};
// Platform colours 0x00BBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF, kLightBlue = 0xFFE0E0, kLightRed = 0xE0E0FF;

struct ScrollButton {
  const char* stem;
  int x, y, steps;
};
constexpr ScrollButton kScrollButtons[4] = {{"./gfb/system/bak_01", 756, 11, -18},
                                            {"./gfb/system/bak_02", 756, 35, -1},
                                            {"./gfb/system/bak_03", 756, 440, 1},
                                            {"./gfb/system/bak_04", 756, 464, 18}};

int RowTop(int r) { return kAreaTop + kRowHeight * r; }

// Draws the lines into a layer whose image starts at (originX, originY) on screen.
void DrawLines(CLayerText& text, CLayer& target, const std::vector<std::string>& lines, int firstRow, int originX,
               int originY, uint32_t colour) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    int y = RowTop(firstRow + int(i)) + kTextDown - originY;
    if (text.Render(lines[i], kTextX - originX, y, colour)) text.OverOnto(target);
  }
}

}  // namespace

void CEngine::BuildBacklogPage() {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  SetSkip(0);
  SetAuto(0);
  pages.MarkBuilt();
  if (gfx.tasks.Count() > 0) gfx.tasks.PauseUpTo(gfx.tasks.At(gfx.tasks.Count() - 1)->Id());

  // The screen as it was, with the page's base picture over it by its alpha.
  std::unique_ptr<CLayer> background = screen.BackBuffer().Clone();
  background->SetVisible(1);
  CLayer base;
  if (base.LoadImage(platform, "./gfb/system/bak_base.gfb", 0, 0)) {
    CLayerCombineARGB over(platform);
    over.SetLayers(background.get(), &base);
    over.Draw(background->Placement());
  } else {
    ShowError(Utf8ToSjis("レイヤーのロードに失敗"), "./gfb/system/bak_base.gfb");
  }
  CLayer* placed = screen.AddLayer(kBackgroundLayer, std::move(background));
  screen.SetCombine(&screen.Composition(), placed, nullptr, 0, DRAW_NORMAL, false);
  screen.SetStartIndex(screen.IndexOf(kBackgroundLayer));

  auto textLayer = std::make_unique<CLayer>();
  textLayer->CreateBlank(kTextWidth, kTextHeight);
  placed = screen.AddLayer(kTextLayer, std::move(textLayer));
  screen.SetCombine(&screen.Composition(), placed, nullptr, 0, DRAW_MASK, false);

  for (int j = 0; j < kVoiceButtons; ++j) {
    auto button = std::make_unique<CInputButton>(&screen);
    button->id = kVoiceId + j;
    button->blocking = 1;
    button->AddScriptAction(widget::kSelected, "StopVoice()");
    button->AddScriptAction(widget::kSelected, "");  // "PlayVoice(...)" once the button has an entry
    button->AddAction(widget::kSelected, 2, button->id, CInputList::kCmdNormal);
    button->SetState(widget::kDisabled);
    input.list.Insert(std::move(button));
  }

  msg.backlog.top = -1;
  const int rows = msg.backlog.store.Rows();
  if (rows <= kVisibleRows) {
    DrawBackText(0, 0, rows);
  } else {
    LoadLayer(kThumbLayer, "./gfb/system/bak_bar01.gfb", kTrack.left, kTrack.top, 0, 0, nullptr, DRAW_MASK);
    LoadLayer(kThumbLayer + 1, "./gfb/system/bak_bar01.gfb", kTrack.left, kTrack.top, 0, 0, nullptr, DRAW_MASK);
    if (CLayer* hover = screen.FindLayer(kThumbLayer + 1)) {
      hover->SetVisible(0);
      hover->ClearDirty();
    }
    auto bar = std::make_unique<CInputTextBar>(&screen);
    bar->id = kBarId;
    bar->blocking = 1;
    bar->Setup(screen.FindLayer(kThumbLayer), screen.FindLayer(kThumbLayer + 1), kTrack, rows);
    bar->AddScriptAction(CInputBar::kMovedList, "DrawBackText(0,0,0)");  // rewritten by every move
    CInputBar* placedBar = static_cast<CInputBar*>(input.list.Insert(std::move(bar)));
    // The first view: its move queues the drawing of the rows.
    placedBar->MoveBy(placedBar->ValueToOffset(rows - 8));
    for (int i = 0; i < 4; ++i) {
      const ScrollButton& s = kScrollButtons[i];
      CInput* b = CreateButton(0, kScrollLayer + 3 * i, kScrollId + i, s.stem, s.x, s.y, 3, DRAW_MASK);
      b->blocking = 1;
      char line[64];
      std::snprintf(line, sizeof line, "MoveBar(%d,%d,%d)", kScrollId + i, kBarId, s.steps);
      b->AddScriptAction(widget::kSelected, line);
    }
  }
  for (int i = 0; i < input.list.Count(); ++i) {
    if (input.list.At(i)->id >= kBarId) {
      input.list.base = i;
      break;
    }
  }
  input.list.focusIndex = input.list.IndexOfId(rows <= kVisibleRows ? kVoiceId : kBarId);
}

void CEngine::BacklogScroll(int direction) {
  ReportCall("BacklogScroll", {direction});
  MoveBar(input.list, -1, kBarId, direction);
}

void CEngine::DrawBackText(int, int newTop, int rowCount) {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  CLayer* textLayer = screen.FindLayer(kTextLayer);
  if (!textLayer || !textLayer->Image()) return;

  // Every call draws the visible rows afresh: the voice buttons give up their
  // entries and pictures, and the text area becomes transparent.
  for (int j = 0; j < kVoiceButtons; ++j) {
    auto* button = dynamic_cast<CInputButton*>(input.list.FindId(kVoiceId + j));
    if (!button) continue;
    button->SetState(widget::kDisabled);
    button->SetLayers(nullptr);
    for (int k = 0; k < 3; ++k) screen.RemoveLayer(kVoiceLayer + 3 * j + k);
  }
  FillSurface(*textLayer->Image(), 0);
  textLayer->AddDirty(textLayer->Placement());
  msg.backlog.top = newTop;

  CLayerText text(platform.Fonts());
  if (!text.SetFont(kFontHeight, 0, Utf8ToSjis("ＭＳ ゴシック"))) return;
  const BacklogStore& store = msg.backlog.store;
  const int count = std::clamp(rowCount, 0, kVisibleRows);
  // The row of the store shown at area row r; -1 (none) outside the store,
  // also for a script's top far out of range.
  auto rowAt = [newTop](int r) {
    int64_t row = int64_t(newTop) + r;
    return row < 0 || row > INT32_MAX ? -1 : static_cast<int>(row);
  };
  int nextButton = 0;
  int r = 0;
  while (r < count) {
    int offset = 0;
    int entry = store.EntryOfRow(rowAt(r), &offset);
    if (entry < 0) {
      ++r;
      continue;
    }
    const BacklogStore::Entry& e = store.At(entry);
    if (offset >= e.lines) {  // the separator row
      ++r;
      continue;
    }
    // The entry's lines from here down to the end of the entry or of the area.
    std::vector<std::string> lines;
    const int first = r;
    for (; r < count && offset < e.lines; ++r, ++offset) {
      std::string line, voice;
      bool hasVoice = false;
      store.Line(rowAt(r), line, voice, hasVoice);
      lines.push_back(std::move(line));
    }
    if (e.voice.empty() || nextButton >= kVoiceButtons) {
      DrawLines(text, *textLayer, lines, first, 0, 0, e.voice.empty() ? kWhite : kLightBlue);
      continue;
    }
    // One button over the visible lines of the voiced entry: light blue
    // normally, light red under the mouse and pressed.
    const int j = nextButton++;
    const int top = RowTop(first), height = kRowHeight * int(lines.size());
    CLayer* states[3] = {};
    for (int k = 0; k < 3; ++k) {
      auto picture = std::make_unique<CLayer>();
      if (!picture->CreateBlank(kAreaRight - kAreaLeft, height)) continue;
      picture->MoveTo(kAreaLeft, top);
      DrawLines(text, *picture, lines, first, kAreaLeft, top, k == 0 ? kLightBlue : kLightRed);
      if (k > 0) picture->SetVisible(0);
      states[k] = screen.AddLayer(kVoiceLayer + 3 * j + k, std::move(picture));
      screen.SetCombine(&screen.Composition(), states[k], nullptr, 0, DRAW_MASK, false);
    }
    auto* button = dynamic_cast<CInputButton*>(input.list.FindId(kVoiceId + j));
    if (!button) continue;
    button->SetLayers(states[0], states[1], states[2]);
    button->SetState(widget::kNormal);
    button->SetActionText(widget::kSelected, 1, "PlayVoice(" + e.voice + ")");
  }
}

}  // namespace sce
