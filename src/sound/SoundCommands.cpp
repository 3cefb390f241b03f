// The script commands of the sound subsystem. Token 2 is the first argument.
#include "sound/SoundCommands.h"

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {

void PlayBgm(CEngine& e) { e.PlayBgm(e.StrArg(2), e.IntArg(3)); }
void StopBgm(CEngine& e) { e.StopBgm(e.IntArg(2)); }
void PlaySound(CEngine& e) { e.PlaySound(e.IntArg(2), e.StrArg(3), e.IntArg(4), e.IntArg(5)); }
// A third argument, of any value, keeps the remembered looping sound.
void StopSound(CEngine& e) { e.StopSound(e.IntArg(2), e.IntArg(3), e.ArgCount() == 5); }
void ChangeSoundVol(CEngine& e) { e.ChangeSoundVol(e.StrArg(2), e.IntArg(3)); }
void TestSound(CEngine& e) { e.TestSound(e.StrArg(2), e.StrArg(3)); }
void PlaySystemVoice(CEngine& e) { e.PlaySystemVoice(e.IntArg(2)); }
void PlayVoice(CEngine& e) { e.PlayVoice(e.StrArg(2), 0); }
void StopVoice(CEngine& e) { e.StopVoices(); }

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
