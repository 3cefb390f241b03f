// scetool: packs, compiled scripts and raw LZSS streams of the game's data.
// Exit codes: 0 done, 1 differences found (diff), 2 bad input or a failed write (one line on standard error).
#include <cstdio>
#include <string>

#include "Tool.h"

int main(int argc, char** argv) {
  using namespace sce::tool;
  ToolContext context;
  CLI::App app{"scetool: asset tool for the game's data files (packs, compiled scripts, LZSS streams)"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "scetool 0.1.0");
  app.add_flag("-q,--quiet", context.quiet, "No progress or information lines");
  // The callbacks keep a reference to context, which therefore has to outlive app.parse.
  for (const Subcommand& sub : kSubcommands) sub.setup(*app.add_subcommand(sub.name, sub.description), context);

  // A mistyped subcommand gets its own message before the parser runs. Words that start with "-"
  // are options and are left to the parser.
  if (argc > 1 && argv[1][0] != '-') {
    bool known = false;
    for (const Subcommand& sub : kSubcommands) known = known || std::string(argv[1]) == sub.name;
    if (!known) {
      std::fprintf(stderr, "scetool: unknown subcommand \"%s\" (see scetool --help)\n", argv[1]);
      return 2;
    }
  }
  try {
    // Runs the chosen subcommand's callback as well, so its ToolError and ToolExit arrive in the
    // handlers below. The help and version types derive from ParseError and must be caught before
    // it.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string help = "scetool";
    // Follows the subcommands parsed so far, so that the hint names the deepest one, such as
    // "scetool lzss encode --help".
    for (const CLI::App* sub = &app; !sub->get_subcommands().empty(); sub = sub->get_subcommands().front())
      help += " " + sub->get_subcommands().front()->get_name();
    std::fprintf(stderr, "scetool: %s (see %s --help)\n", e.what(), help.c_str());
    return 2;
  } catch (const ToolError& e) {
    std::fprintf(stderr, "scetool: %s\n", e.what());
    return 2;
  } catch (const ToolExit& e) {
    // Ends with the code it carries and prints nothing.
    return e.code;
  }
  return 0;
}
