// The script commands of the sound subsystem.
#include "sound/SoundCommands.h"

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

// Path first, then the fade in milliseconds.
void PlayBgm(CEngine& e, const CommandArgs& a) { e.PlayBgm(a.Str(0), a.Int(1)); }
void StopBgm(CEngine& e, const CommandArgs& a) { e.StopBgm(a.Int(0)); }
// Channel key, path, loop flag and fade in milliseconds, in the order the engine method takes
// them. A nonzero loop flag also makes the engine remember the path.
void PlaySound(CEngine& e, const CommandArgs& a) { e.PlaySound(a.Int(0), a.Str(1), a.Int(2), a.Int(3)); }
// Exactly three arguments, the third of any value, keep the remembered looping sound.
void StopSound(CEngine& e, const CommandArgs& a) { e.StopSound(a.Int(0), a.Int(1), a.Count() == 3); }
void ChangeSoundVol(CEngine& e, const CommandArgs& a) { e.ChangeSoundVol(a.Str(0), a.Int(1)); }
void TestSound(CEngine& e, const CommandArgs& a) { e.TestSound(a.Str(0), a.Str(1)); }
void PlaySystemVoice(CEngine& e, const CommandArgs& a) { e.PlaySystemVoice(a.Int(0)); }
// Loop is 0, so the voice plays once. The result is dropped, so the script is not told when
// nothing was played.
void PlayVoice(CEngine& e, const CommandArgs& a) { e.PlayVoice(a.Str(0), 0); }
// Takes no arguments and stops channels 1 to 7 only; music on channel 0 and effects from 8 up play
// on.
void StopVoice(CEngine& e, const CommandArgs&) { e.StopVoices(); }

}  // namespace

void RegisterSoundCommands(CommandTable& table) {
  table.Register("PlayBgm", PlayBgm);
  table.Register("StopBgm", StopBgm);
  table.Register("PlaySound", PlaySound);
  table.Register("StopSound", StopSound);
  table.Register("ChangeSoundVol", ChangeSoundVol);
  table.Register("TestSound", TestSound);
  table.Register("PlaySystemVoice", PlaySystemVoice);
  table.Register("PlayVoice", PlayVoice);
  table.Register("StopVoice", StopVoice);
}

}  // namespace sce
