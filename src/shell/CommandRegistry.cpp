// Every subsystem's commands join the table here: one line per subsystem.
#include "shell/CommandRegistry.h"

#include "input/InputCommands.h"
#include "message/MessageCommands.h"
#include "message/ChoiceCommands.h"
#include "movie/MovieCommands.h"
#include "pages/PageCommands.h"
#include "save/SaveCommands.h"
#include "script/CommandTable.h"
#include "script/ScriptCommands.h"
#include "script/draw/DrawCommands.h"
#include "shell/ShellCommands.h"
#include "sound/SoundCommands.h"

namespace sce {

// CEngine's constructor calls this unless it is given another registration. That is before
// Create() sets up sound, the choice tables or the screen, so the functions called here receive
// just the table and can't count on any of those being ready.
void RegisterAllCommands(CommandTable& table) {
  RegisterScriptCommands(table);
  RegisterDrawCommands(table);
  RegisterInputCommands(table);
  RegisterSoundCommands(table);
  RegisterMovieCommands(table);
  RegisterShellCommands(table);
  RegisterMessageCommands(table);
  RegisterChoiceCommands(table);
  RegisterPageCommands(table);
  RegisterSaveCommands(table);
}

}  // namespace sce
