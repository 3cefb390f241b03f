#pragma once
namespace sce {
class CommandTable;
// Movie.
void RegisterMovieCommands(CommandTable& table);
}  // namespace sce
