// The script command of the movie subsystem.
#include "movie/MovieCommands.h"

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {
namespace {

// Movie(path [, skippable]); a missing skippable is 0.
void Movie(CEngine& e, const CommandArgs& a) { e.MovieCommand(a.Str(0), a.Int(1)); }

}  // namespace

void RegisterMovieCommands(CommandTable& table) { table.Register("Movie", Movie); }

}  // namespace sce
