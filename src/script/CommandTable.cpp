#include "script/CommandTable.h"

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

}  // namespace sce
