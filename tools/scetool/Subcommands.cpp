/*
 * Holds the table that ties each subcommand's name and help line to the function that sets it up.
 * The setup functions are only declared here, and each receives the CLI11 command made for its row
 * together with the shared context. Adding a subcommand takes both a declaration and a row.
 */
#include "Tool.h"

namespace sce::tool {

// These signatures must match the setup pointer in Subcommand. A definition with other parameters
// would be a different overload, and the row would fail to link.
void SetupPack(CLI::App&, ToolContext&);
void SetupUnpack(CLI::App&, ToolContext&);
void SetupList(CLI::App&, ToolContext&);
void SetupGlpk(CLI::App&, ToolContext&);
void SetupUnglpk(CLI::App&, ToolContext&);
void SetupLzss(CLI::App&, ToolContext&);
void SetupImage(CLI::App&, ToolContext&);
void SetupScript(CLI::App&, ToolContext&);
void SetupExtract(CLI::App&, ToolContext&);
void SetupReplace(CLI::App&, ToolContext&);
void SetupDiff(CLI::App&, ToolContext&);
void SetupDoctor(CLI::App&, ToolContext&);
void SetupTranslation(CLI::App&, ToolContext&);

// A const object at namespace scope is normally local to its file; the extern declaration in
// Tool.h makes this one visible elsewhere. It is filled during start-up, so initialisers of
// globals in other files must not rely on it.
const std::vector<Subcommand> kSubcommands = {
    {"pack", "Write a GPK2 pack of the files of a directory", SetupPack},
    {"unpack", "Extract the members of a GPK2 pack into a directory", SetupUnpack},
    {"extract", "Write some members of a GPK2 pack as files", SetupExtract},
    {"replace", "Replace (or --add) one member of a GPK2 pack; the pack is rewritten safely", SetupReplace},
    {"diff", "Compare two packs or folders member by member (exit 1 when they differ)", SetupDiff},
    {"list", "List the members of a GPK2 pack: offset, size, name", SetupList},
    {"glpk", "Compress a script (.sce) into a GLPK container (.scb)", SetupGlpk},
    {"unglpk", "Decompress a GLPK container (.scb) back to its script", SetupUnglpk},
    {"lzss", "Encode or decode a raw LZSS stream", SetupLzss},
    {"image", "Convert pictures between PNG, GFB, GEF and BMP (and from JPEG), or describe one", SetupImage},
    {"doctor", "Check a game folder: scripts, the files they name, pictures, sounds, sce.toml (exit 1 on findings)",
     SetupDoctor},
    {"script", "Decode a script to UTF-8 text for editing, or encode the text back (decode, encode)", SetupScript},
    {"translation", "Extract the table of a game's texts for a translation (extract)", SetupTranslation},
};

}  // namespace sce::tool
