#include "script/CommandTable.h"

#include <algorithm>
#include <string>

#include "script/ScriptText.h"

namespace sce {

const std::array<const char*, kCommandCount> kCommandNames = {
    "Draw",
    "Del",
    "Clear",
    "Select",
    "ShowLayer",
    "Movie",
    "SetStatus",
    "SetSysParam",
    "PlayVoice",
    "StopVoice",
    "PlayBgm",
    "PlaySound",
    "StopBgm",
    "StopSound",
    "EndScript",
    "SetBreak",
    "DelParam",
    "ShowText",
    "Wait",
    "ClickWait",
    "SetPage",
    "SetPageConst",
    "SetPageHook",
    "ReturnPage",
    "Flash",
    "Shake",
    "DeleteInput",
    "Name",
    "SetCRT",
    "ChangeSoundVol",
    "TestSound",
    "SetVoiceEvent",
    "FontChangeDialog",
    "Restart",
    "SetMap",
    "SetSkip",
    "SetAuto",
    "AddLayer",
    "TxtBtnProc",
    "QuickLoad",
    "LayerAction",
    "Click",
    "IsTitleReturn",
    "IsEndGame",
    "MoveBar",
    "DrawBackText",
    "UnHook",
    "SetBtnStatus",
    "SaveButton",
    "MoveSaveButton",
    "LoadButton",
    "SetLoadStrings",
    "Load",
    "SetConfStr",
    "CharSelect",
    "EndSelect",
    "SetCGPage",
    "ShowCG",
    "ReturnCG",
    "SetKaisouPage",
    "OpenScene",
    "PlayBGMSys",
    "StopBGMSys",
    "PlaySystemVoice",
    "SetSecondButton",
    "IsEndKaisou",
    "SetBtnStatus2",
    "NameDialog",
    "Random",
    "SetSavePage",
    "SetBlockHead",
    "EndBlockHead",
    "ClearText",
    "CallOmakePage",
};

const std::array<const char*, kCommandCount> kCommandShapes = {
    "~",         // Draw
    "~",         // Del
    "~",         // Clear
    "s*",        // Select
    "ii",        // ShowLayer
    "si",        // Movie
    "i",         // SetStatus
    "ss",        // SetSysParam
    "s",         // PlayVoice
    "",          // StopVoice
    "si",        // PlayBgm
    "isii",      // PlaySound
    "i",         // StopBgm
    "iia",       // StopSound
    "",          // EndScript
    "~",         // SetBreak
    "s",         // DelParam
    "ii",        // ShowText
    "ii",        // Wait
    "~",         // ClickWait
    "ii",        // SetPage
    "i",         // SetPageConst
    "",          // SetPageHook
    "",          // ReturnPage
    "ii",        // Flash
    "ii",        // Shake
    "i*",        // DeleteInput
    "s",         // Name
    "i",         // SetCRT
    "si",        // ChangeSoundVol
    "ss",        // TestSound
    "i",         // SetVoiceEvent
    "",          // FontChangeDialog
    "",          // Restart
    "iiiiii",    // SetMap: the place of each heroine
    "i",         // SetSkip
    "i",         // SetAuto
    "isiiiiss",  // AddLayer
    "i",         // TxtBtnProc
    "",          // QuickLoad
    "isiiii",    // LayerAction
    "ii",        // Click
    "i",         // IsTitleReturn
    "i",         // IsEndGame
    "iii",       // MoveBar
    "iii",       // DrawBackText
    "",          // UnHook
    "iiii",      // SetBtnStatus
    "ii",        // SaveButton
    "ii",        // MoveSaveButton
    "ii",        // LoadButton
    "i",         // SetLoadStrings
    "",          // Load
    "s",         // SetConfStr
    "iiiiii",    // CharSelect
    "",          // EndSelect
    "ii",        // SetCGPage
    "si",        // ShowCG
    "",          // ReturnCG
    "i",         // SetKaisouPage
    "s",         // OpenScene
    "i",         // PlayBGMSys
    "",          // StopBGMSys
    "i",         // PlaySystemVoice
    "",          // SetSecondButton
    "i",         // IsEndKaisou
    "iiii",      // SetBtnStatus2
    "",          // NameDialog
    "i",         // Random
    "iii",       // SetSavePage
    "",          // SetBlockHead
    "",          // EndBlockHead
    "",          // ClearText
    "",          // CallOmakePage
};

const std::array<const char*, kKeywordCount> kKeywordNames = {"if",    "else",  "elseif", "sw",   "case",
                                                              "while", "break", "goto",   "call", "return"};

int FindCommand(std::string_view name) {
  for (int i = 0; i < kCommandCount; ++i)
    if (EqualsNoCase(name, kCommandNames[size_t(i)])) return i;
  return -1;
}

int FindKeyword(std::string_view name) {
  for (int i = 0; i < kKeywordCount; ++i)
    if (EqualsNoCase(name, kKeywordNames[size_t(i)])) return i;
  return -1;
}

bool CommandTable::Register(std::string_view name, CommandHandler handler) {
  return Register(FindCommand(name), handler);
}

bool CommandTable::Register(int index, CommandHandler handler) {
  if (index < 0 || index >= kCommandCount) return false;
  handlers_[size_t(index)] = handler;
  return true;
}

bool CommandTable::First(std::bitset<kCommandCount + 1>& noted, int index) {
  const size_t bit = index >= 0 && index < kCommandCount ? size_t(index) : size_t(kCommandCount);
  if (noted[bit]) return false;
  noted[bit] = true;
  return true;
}

char ShapeKind(const char* shape, int i) {
  if (!shape || i < 0) return 0;
  if (shape[0] == '~') return '~';
  const size_t n = std::char_traits<char>::length(shape);
  if (n > 0 && shape[n - 1] == '*') {
    // The letter before the star stands for every argument from its place on.
    const size_t repeated = n - 2;
    return shape[std::min(size_t(i), repeated)];
  }
  return size_t(i) < n ? shape[i] : 0;
}

}  // namespace sce
