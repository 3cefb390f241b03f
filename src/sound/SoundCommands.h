#pragma once
namespace sce {
class CommandTable;
// PlayBgm, StopBgm, PlaySound, StopSound, ChangeSoundVol, TestSound,
// PlaySystemVoice and the voice commands PlayVoice and StopVoice.
void RegisterSoundCommands(CommandTable& table);
}  // namespace sce
