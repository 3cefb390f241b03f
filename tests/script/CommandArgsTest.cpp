// The argument view of command handlers, the declared shapes, and what a
// command without a handler does.
#include <gtest/gtest.h>

#include "ScriptHarness.h"
#include "script/ScriptCommands.h"

namespace sce {
namespace {

std::vector<std::string> g_seen;

std::string Diags(test::ScriptHarness& h, const std::string& logName) {
  h.platform.Diag().OpenLog(h.dir / (logName + ".other"));  // flushes and closes the log
  std::string log = test::ReadText(h.dir / logName), out;
  for (size_t at = 0; (at = log.find("diag\t", at)) != std::string::npos; at = log.find('\n', at))
    out += log.substr(at + 5, log.find('\n', at) - at - 5) + "\n";
  return out;
}

TEST(CommandArgs, CountFromTheFirstArgumentAndReadLazily) {
  test::ScriptHarness h("args_view");
  g_seen.clear();
  // Click is declared "ii".
  h.engine.script.commands.Register("Click", [](CEngine& e, const CommandArgs& a) {
    g_seen.push_back(std::to_string(a.Count()) + " " + std::to_string(a.Int(0)) + " " + std::to_string(a.Int(1)) + " " +
                     (a.Has(1) ? "has1" : "no1") + " " + (a.Has(2) ? "has2" : "no2") + " " +
                     (a.Target() ? a.Target() : "<no target>") + " " + std::to_string(a.Int(5)) + " " +
                     std::to_string(a.Int(-1)));
    // An argument is evaluated when it is read: after this the same token reads differently.
    e.SetSysString("$sys_k", "7");
    g_seen.push_back(std::to_string(a.Int(0)));
  });
  h.engine.SetSysString("$sys_k", "3");
  // Empty parentheses hold one empty argument.
  EXPECT_EQ(h.Run("Click($sys_k + 1, 0x10); $t = Click(); Click(4);"), -100);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"2 4 16 has1 no2 <no target> 0 0", "8", "1 0 0 no1 no2 $t 0 0", "0",
                                              "1 4 0 no1 no2 <no target> 0 0", "4"}));
}

TEST(CommandArgs, AReadAgainstTheShapeIsNotedOncePerCommand) {
  test::ScriptHarness h("args_shape");
  ASSERT_TRUE(h.platform.Diag().OpenLog(h.dir / "log.txt"));
  // PlaySound is "isii": reading the file as an int and the channel as text are two misreads of one command.
  h.engine.script.commands.Register("PlaySound", [](CEngine&, const CommandArgs& a) {
    a.Int(1);
    a.Str(0);
    a.Int(3);
  });
  // Select repeats its letter: any argument reads as text without a note.
  h.engine.script.commands.Register("Select", [](CEngine&, const CommandArgs& a) { a.Str(5); });
  EXPECT_EQ(h.Run("PlaySound(1, a.ogg, 0, 0); PlaySound(2, b.ogg, 0, 0); Select(a, b);"), -100);
  EXPECT_EQ(Diags(h, "log.txt"), "command PlaySound reads argument 1 as int against its shape \"isii\"\n");
}

TEST(CommandArgs, ShapesAgreeWithTheirGrammar) {
  for (int i = 0; i < kCommandCount; ++i) {
    const std::string shape = kCommandShapes[size_t(i)];
    SCOPED_TRACE(kCommandNames[size_t(i)]);
    if (shape == "~") continue;
    for (size_t k = 0; k < shape.size(); ++k) {
      const bool star = shape[k] == '*';
      EXPECT_TRUE(std::string("isa").find(shape[k]) != std::string::npos || (star && k == shape.size() - 1 && k > 0))
          << shape;
    }
  }
  EXPECT_EQ(ShapeKind("iia", 2), 'a');
  EXPECT_EQ(ShapeKind("iia", 3), 0);
  EXPECT_EQ(ShapeKind("is*", 0), 'i');
  EXPECT_EQ(ShapeKind("is*", 9), 's');
  EXPECT_EQ(ShapeKind("~", 4), '~');
  EXPECT_EQ(ShapeKind("", 0), 0);
}

TEST(CommandArgs, ACommandWithoutAHandlerSaysSoOncePerName) {
  // Only the script engine's own commands: the sound commands have no handler here.
  test::ScriptHarness h("args_missing", RegisterScriptCommands);
  ASSERT_TRUE(h.platform.Diag().OpenLog(h.dir / "log.txt"));
  EXPECT_EQ(h.Run("PlayBgm(a.ogg, 0); SetMap(); PlayBgm(b.ogg, 0); SetBreak(1); ClickWait(); Print(x); Print(y);"
                  "$r = 1;"),
            -100);
  EXPECT_EQ(h.Global("$r"), "1");
  EXPECT_EQ(Diags(h, "log.txt"),
            "command PlayBgm has no handler yet\ncommand SetMap has no handler yet\nPrint has no handler yet\n");
}

}  // namespace
}  // namespace sce
