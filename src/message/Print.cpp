// CEngine::PrintText: one message. The whole text is laid out and drawn at
// once into an off-screen copy of the message layer; the reveal effect then
// copies it glyph by glyph onto the message layer, and the wait task holds the
// message until a click, the auto time or skipping ends it.
//
// Tasks of one message, from the next free task id Y: Y the reveal, Y+1 the
// click-wait mark's animation, Y+2 the wait.
#include <memory>
#include <string>

#include "common/ShiftJis.h"
#include "graphics/combine/DrawMode.h"
#include "graphics/text/GlyphDraw.h"
#include "graphics/text/LayerCombineText.h"
#include "graphics/text/LayerText.h"
#include "message/Markup.h"
#include "message/MessageLayer.h"
#include "message/PrintLayout.h"
#include "message/SpokenText.h"
#include "message/WaitTimer.h"
#include "platform/TextCodec.h"
#include "shell/Engine.h"

namespace sce {

namespace {

constexpr int kMarkLayer = 1015;
constexpr size_t kMaxJoinText = 259;
constexpr const char* kRubyError = "ルビのパラメータエラー";

// The text without its "/j" escapes: what the backlog and a joined chain keep.
std::string WithoutJoin(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'j') {
      i += 2;
      continue;
    }
    size_t len = CharLength(text, i);
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

// Cut to at most n bytes without splitting a double-byte character.
void Bound(std::string& s, size_t n) {
  if (s.size() <= n) return;
  size_t end = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len = CharLength(s, i);
    if (i + len > n) break;
    i += len;
    end = i;
  }
  s.resize(end);
}

}  // namespace

PrintParams PrintParamsFromVars(CEngine& e, bool read) {
  PrintParams params;
  params.x = e.GetSysInt("$Print_x");
  params.y = e.GetSysInt("$Print_y");
  params.fontSize = e.GetSysInt("$Print_fontsize");
  params.lineSpacing = e.GetSysInt("$Print_lfsp");
  params.style = e.GetSysInt("$Print_sw");
  const char* face = e.GetSysString("$Print_fontname");
  params.face = face ? face : "";
  params.colour = uint32_t(e.GetSysInt(read ? "$Print_prevcolor" : "$Print_color"));
  return params;
}

namespace {

void DrawNamePlate(CEngine& e) {
  const std::string name = e.GetScopeVar(0, "$Print_name");
  if (name.empty() || name[0] == '0' || !e.gfx.screen) return;
  const int id = LayerIdVar(e, "$Print_namebmpid");
  if (id < 0) return;
  if (!e.LoadLayer(id, e.GetSysString("$Print_namebmp"), e.GetSysInt("$Print_namebmpx"), e.GetSysInt("$Print_namebmpy"),
                   0, 0, nullptr, DRAW_MASK))
    return;
  CLayer* plate = e.gfx.screen->FindLayer(id);
  if (!plate || !plate->Image()) return;
  const char* face = e.GetSysString("$Print_fontname");
  CLayerText t(e.platform.Fonts());
  if (!t.SetFont(19, kFontBold, face ? face : "")) return;
  const TextExtent ext = t.Measure(name);
  const CBmp& img = *plate->Image();
  if (!t.Render(name, (img.Width() - ext.width) >> 1, (img.Height() - ext.height) >> 1, 0xFFFFFF)) return;
  t.BlendOnto(*plate);
  plate->AddDirty(plate->Placement());
}

void RecordMessage(CEngine& e, const std::string& given, const char* voice) {
  const std::string plain = WithoutJoin(given);
  if (e.msg.joinFlag != 0) {
    e.SetScopeString(0, "$save_strings00", e.msg.joinText.c_str());
    e.msg.joinText += plain;
    if (e.msg.joinText.size() > kMaxJoinText) {
      Bound(e.msg.joinText, kMaxJoinText);
      e.platform.Diag().Note("a joined message longer than 259 bytes is cut");
    }
    e.RemoveNewestBacklogEntry();
    e.AddBacklogText(e.msg.joinText.c_str(), voice);
  } else {
    e.AddBacklogText(plain.c_str(), voice);
    if (!e.msg.joinText.empty()) {
      // The chain ended with the previous message.
      e.msg.joinText.clear();
      e.RemoveGlobal("$save_strings00");
    }
  }
  const bool joins = markup::FindEscape(given, 'j') != std::string::npos;
  if (joins && e.msg.joinText.empty()) {
    e.msg.joinText = plain;
    Bound(e.msg.joinText, kMaxJoinText);
  }
  e.msg.joinFlag = joins ? 1 : 0;
}

}  // namespace

void CEngine::PrintText(const char* textArg, const char* voice) {
  if (!gfx.screen) return;
  CScreen& screen = *gfx.screen;
  const std::string given = textArg ? textArg : "";
  const bool fixedWait = markup::FindEscape(given, 'a') != std::string::npos;

  // The read flag of this message, and its colour.
  bool found = false, read = false;
  if (!script.scriptName.empty()) {
    found = script.readTable.Find(uint32_t(script.statementStart), &platform);
    read = found && script.readTable.IsRead();
  }
  PrintParams params = PrintParamsFromVars(*this, read);

  // The text-only layer: the message layer's size and place, transparent.
  CLayer* layer = FindMessageLayer(*this);
  std::unique_ptr<CLayer> textOnly;
  if (layer) {
    screen.RemoveCombines(layer);
    textOnly = layer->Clone();
    if (textOnly && textOnly->Image()) FillSurface(*textOnly->Image(), 0);
  } else {
    platform.Diag().Note("Print without a message layer ($Print_id): the text is not shown");
  }
  int startX = params.x, startY = params.y;
  std::string text = given;
  if (msg.joinFlag == 1) {
    startX = msg.joinX;
    startY = msg.joinY;
  } else if (msg.joinFlag == 2) {
    text = msg.joinText + given;
  }
  const Rect at = layer ? layer->Placement() : Rect{};
  // Larger text wraps before the window's buttons.
  if (options.textScale > 1.0 && layer)
    params = FitTextScale(platform.Fonts(), text, params, options.textScale, startX, startY, at,
                          kWindowButtonsX - kWindowButtonsGap);
  PrintLayout lay = LayOutText(platform.Fonts(), text, params, startX, startY, textOnly.get(), at.left, at.top);
  for (const std::string& note : lay.notes) platform.Diag().Note(note);
  if (lay.rubyError) platform.MessageBox("", Utf8ToSjis(kRubyError), MessageBoxKind::Information);
  int perChar = lay.perCharMs >= 0 ? lay.perCharMs : GetSysInt("$Print_wait");
  const int rects = int(lay.rects.size());

  // Skipping: read text in skip mode, or any text while Ctrl is held.
  const int skip = GetSysInt("$sys_skipmode") == 1 ? int(read) : int(platform.IsKeyDown(vk::kControl));
  if (skip != GetSysInt("$sys_skip")) SetSkip(skip);
  if (found) script.readTable.MarkRead();
  SetSysInt("$sys_curskip", int(read));
  if (skip) perChar = 0;

  if (!skip) DrawNamePlate(*this);
  RecordMessage(*this, given, voice);
  StreamMessage(text, voice, read);
  if (msg.joinFlag == 1) {
    msg.joinX = lay.penX;
    msg.joinY = lay.penY + lay.vOffset;
  }

  // The reveal.
  const int revealId = gfx.tasks.NextId();
  bool revealing = false;
  if (layer && textOnly) {
    auto* reveal = dynamic_cast<CLayerCombineText*>(
        screen.SetCombine(&screen.Composition(), layer, nullptr, rects * perChar, DRAW_TEXT, false));
    if (reveal && reveal->TimerCount() > 0) {
      std::vector<Rect> shown = std::move(lay.rects);
      if (perChar <= 0) shown.assign(1, textOnly->Image() ? textOnly->Image()->Bounds() : Rect{});
      reveal->SetParam(std::move(textOnly), std::move(shown));
      std::shared_ptr<CTimer> timer = reveal->Timer(0);
      timer->SetId(revealId);
      timer->SetBlocking(1);
      timer->SetSkippable(fixedWait ? 0 : 1);
      timer->AddCommand("ShowLayer(1015,1)");
      timer->AddAction(1, revealId + 2, task::kRestart);
      timer->AddAction(1, revealId + 1, task::kRestart);
      gfx.tasks.Add(timer);
      timer->StartNow();
      revealing = true;
    }
  }
  SetSysInt("$sys_print_taskid", revealId);
  const int autoWait = GetSysInt("$sys_autospeed") * (rects / 10 + 1);
  SetSysInt("$sys_print_wait", autoWait);
  SetSysInt("$sys_print_isskip", int(read));
  StopVoices();
  if (skip) {
    // No mark and no wait: the script goes on once the text is shown.
    SetScopeString(0, "$Print_name", "");
    platform.Sleep(1);
    return;
  }

  // The click-wait mark, looping once the reveal starts it (its task id is the
  // next free one, Y + 1).
  if (revealing && AddAnimeLayer(kMarkLayer, "./gfb/system/txt_ani", 700, 560, "4:200")) {
    screen.ShowLayer(kMarkLayer, 0);
    if (CTimer* mark = gfx.tasks.Find(revealId + 1)) mark->Reset();
  }

  // The wait.
  auto wait = std::make_shared<CWaitTimer>(platform);
  wait->Init(revealId + 2, 0, 1);
  int voiceLength = 0;
  const bool voiced = PlayVoice(voice, 0, &voiceLength) == 1;
  // Self-voicing speaks what no voice says; auto mode waits for it as for a voice.
  const int spokenMs = SpeakMessage(voiced ? std::string() : SpokenText(given), revealId + 2);
  if (spokenMs > 0) voiceLength = spokenMs + 500;
  const bool autoMode = GetSysInt("$sys_auto") == 1;
  int duration = -1;
  if (autoMode) duration = voiced || spokenMs > 0 ? voiceLength - rects * perChar : autoWait;
  if (fixedWait) duration = lay.fixedWaitMs < 0 ? 0 : lay.fixedWaitMs;
  wait->SetDuration(duration);
  msg.waitStatus = fixedWait ? wait::kNone : wait::kMessage;
  wait->SetBlocking(1);
  wait->SetSkippable(fixedWait ? 0 : 1);
  wait->AddCommand("$Print_name=0");
  wait->AddCommand("Del(1015, DRAW_NONE, 0)");
  wait->AddCommand("SetSysParam($sys_print_taskid, -1)");
  wait->AddCommand("SetStatus(0)");
  wait->AddAction(1, revealId + 2, task::kRelease);
  gfx.tasks.Add(wait);
  // Without a window there is no reveal to start the wait.
  if (!revealing) wait->StartNow();
}

}  // namespace sce
