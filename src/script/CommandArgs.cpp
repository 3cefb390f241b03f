// The argument view handed to command handlers: token 0 of the statement is
// the assignment target, token 1 the name, the arguments follow.
#include <algorithm>
#include <string>

#include "script/CommandTable.h"
#include "shell/Engine.h"

namespace sce {

namespace {
// Int(0) and Str(0) therefore read token 2 of the statement.
constexpr int kFirstToken = 2;
}

int CommandArgs::Int(int i) const {
  Check(i, 'i');
  // Without this test, index -1 would read token 1, the command name, as if it were an argument.
  return i < 0 ? 0 : engine_.IntArg(i + kFirstToken);
}

const char* CommandArgs::Str(int i) const {
  Check(i, 's');
  return i < 0 ? nullptr : engine_.StrArg(i + kFirstToken);
}

// ArgCount includes the target and name tokens, so five tokens give 3; a statement shorter than
// two tokens gives 0, not a negative count.
int CommandArgs::Count() const { return std::max(0, engine_.ArgCount() - kFirstToken); }

const char* CommandArgs::Target() const { return engine_.StrArg(0); }

void CommandArgs::Check(int i, char kind) const {
  if (command_ < 0 || command_ >= kCommandCount) return;
  const char* shape = kCommandShapes[size_t(command_)];
  const char declared = ShapeKind(shape, i);
  if (declared == kind || declared == '~') return;
  // Asked last because asking marks the command as noted: a matching read must not use up its
  // single note.
  if (!engine_.script.commands.FirstMisread(command_)) return;
  engine_.platform.Diag().Note(std::string("command ") + kCommandNames[size_t(command_)] + " reads argument " +
                               std::to_string(i) + (kind == 'i' ? " as int" : " as text") + " against its shape \"" +
                               shape + "\"");
}

}  // namespace sce
