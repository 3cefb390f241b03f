// The music room (page 9): a button per track, play, stop, next and return.
// The last track stays hidden until the game has been finished once.
#include <cstdio>
#include <string>

#include "graphics/combine/DrawMode.h"
#include "input/Input.h"
#include "input/InputList.h"
#include "input/WidgetCommands.h"
#include "pages/PageButtons.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kTracks = 24;
// The track buttons take ids 102 to 125, right up to kPlayId. PlayBGMSys turns an id into a track
// number by its distance from the first, so the range must have no gaps.
constexpr int kFirstTrackId = 102;
constexpr int kPlayId = 126, kStopId = 127, kNextId = 128, kReturnId = 129;
constexpr int kClickList = 2, kReselectList = 5;

std::string Stem(int number) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "./gfb/system/mus_%02d", number);
  return stem;
}

// The layer follows from the id, 102 giving 1507 and 129 giving 1588, so distinct ids cannot share
// layers. With reselect, the lines go into both action lists.
CInput* Button(CEngine& e, int id, int number, int x, int y, const std::vector<std::string>& lines, bool reselect) {
  // Three layers per button, in the order the buttons are made.
  const int layer = 1501 + 3 * (id - 100);
  CInput* w = e.CreateButton(0, layer, id, Stem(number), x, y, 3, DRAW_NORMAL);
  if (!w) return nullptr;
  w->blocking = 1;
  for (const std::string& line : lines) {
    w->AddScriptAction(kClickList, line);
    if (reselect) w->AddScriptAction(kReselectList, line);
  }
  return w;
}

// Clearing the changed flag keeps the new state from setting off the button's own actions, which
// would call back into the function that set it. An absent button, such as the hidden last track,
// is passed over.
void SetQuiet(CEngine& e, int id, int state) {
  if (CInput* w = e.input.list.FindId(id)) {
    w->SetState(state);
    w->changed = 0;
  }
}

}  // namespace

void CEngine::BuildMusicPage() {
  PlacePageBase(*this, "./gfb/system/mus_base.gfb");
  Button(*this, 100, 1, 397, 21, {"SetPage(8,0)"}, false);
  Button(*this, 101, 2, 657, 21, {"SetPage(7,0)"}, false);
  SetPageInputBase(*this, 100);
  const bool allTracks = GetSysInt("$clear_once") == 1;
  for (int k = 0; k < kTracks; ++k) {
    if (k == kTracks - 1 && !allTracks) break;
    const int id = kFirstTrackId + k;
    // Two columns of twelve: track 13 stands at x 488, y 75 + 40 * 1 = 115.
    const int x = k < 12 ? 64 : 488, y = 75 + 40 * (k % 12);
    CInput* w = Button(*this, id, k + 3, x, y, {}, false);
    if (!w) continue;
    // The limits 102 and 126 in the line are kFirstTrackId and kPlayId written out, and must
    // follow them if the number of tracks changes.
    w->AddScriptAction(kClickList, "SetBtnStatus(0," + std::to_string(id) + ",102,126)");
    w->AddScriptAction(kReselectList, "PlayBGMSys(" + std::to_string(k) + ")");
  }
  Button(*this, kPlayId, 30, 360, 120, {"PlayBGMSys(-1)"}, true);
  // The page opens with stop selected, without running its action.
  if (CInput* stop = Button(*this, kStopId, 31, 360, 220, {"StopBGMSys()"}, true)) {
    stop->SetState(widget::kSelected);
    stop->changed = 0;
  }
  if (CInput* next = Button(*this, kNextId, 32, 360, 320, {"PlayBGMSys(-2)"}, true))
    next->AddAction(kClickList, 2, kNextId, CInputList::kCmdNormal);
  Button(*this, kReturnId, 33, 360, 420, {"ReturnPage()"}, true);
  SetSysVar("$sys_saveomakepage", "9");
}

// A positive n is a track index; otherwise the selected track button decides, with -1 for play and
// -2 for next. Track 0's own line passes 0 and so also takes the track from the selection.
void CEngine::PlayBGMSys(int n) {
  int track = n;
  if (n <= 0) {
    int k = 0;
    for (; k < kTracks; ++k) {
      CInput* w = input.list.FindId(kFirstTrackId + k);
      if (w && !w->removed && w->state == widget::kSelected) break;
    }
    if (k == kTracks) {
      // Nothing selected: the stop button's action runs in the next dispatch.
      SetQuiet(*this, kPlayId, widget::kNormal);
      if (CInput* stop = input.list.FindId(kStopId)) stop->SetState(widget::kSelected);
      return;
    }
    // Next moves on only while channel 0 is playing; otherwise it starts the selected track.
    if (n == -2 && Sound().IsChannelPlaying(0)) {
      SetQuiet(*this, kFirstTrackId + k, widget::kNormal);
      // After track 23 comes 0. While the last track is hidden, 22 leads to 23, whose button is
      // not found, and so to 0 as well.
      k = k + 1 >= kTracks ? 0 : k + 1;
      if (k == kTracks - 1 && !input.list.FindId(kFirstTrackId + k)) k = 0;
      SetQuiet(*this, kFirstTrackId + k, widget::kSelected);
    }
    track = k;
  }
  char path[64];
  // Files count from 1: track 0 plays M_01.ogg.
  std::snprintf(path, sizeof path, "./ogg/bgm/M_%02d.ogg", track + 1);
  StartSoundFade(Sound().PlayFade(0, path, true, true, GetSysInt("$sys_bgmvol"), 0));
  SetQuiet(*this, kPlayId, widget::kSelected);
  SetQuiet(*this, kStopId, widget::kNormal);
}

// Deselects the tracks too, so pressing play afterwards finds nothing selected and falls back to
// stop until a track is chosen.
void CEngine::StopBGMSys() {
  StartSoundFade(Sound().FadeOut(0, 0));
  SetButtonStatus(input.list, widget::kNormal, -1, kFirstTrackId, kPlayId, false);
  SetQuiet(*this, kPlayId, widget::kNormal);
  SetQuiet(*this, kStopId, widget::kSelected);
}

}  // namespace sce
