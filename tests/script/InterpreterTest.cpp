// Control flow straight from the text: blocks by brace counting, loops by
// offset, the levels' bookkeeping variables, assignments and the commands
// owned by the interpreter.
#include <gtest/gtest.h>

#include "ScriptHarness.h"

namespace sce {
namespace {

struct Program {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, std::string>> globals;  // "<none>": must not exist
};

TEST(Interpreter, ControlFlowPrograms) {
  // In the body-local case $acc lives in the loop's level and survives from one pass to the next:
  // the passes leave it at 10, 20 and 30, so the third pass copies 20 into $out, and the level
  // takes $acc with it when the loop ends. In the switch both case(2) parts run, giving $hits 2,
  // but case(3) does not, so there is no fall-through.
  const Program programs[] = {
      {"if else",
       "$r1 = 0; $r2 = 0;\r\nif(0){ $r1 = 1; } else { $r1 = 2; }\r\nif(2){\r\n  $r2 = 1;\r\n}\r\nelse\r\n{\r\n  $r2 = "
       "2;\r\n}\r\n",
       {{"$r1", "2"}, {"$r2", "1"}}},
      {"else without if", "$r = 0; else { $r = 1; }", {{"$r", "0"}}},
      {"elseif chain",
       "$v = 2; $r = 0;\nif($v == 1){ $r = 1; } elseif($v == 2){ $r = 2; } elseif($v == 2){ $r = 3; } else { $r = 4; }",
       {{"$r", "2"}}},
      {"empty and compact blocks",
       "if(0){} $a = 1; while(1){break;} $b = 2; {} $c = 3;",
       {{"$a", "1"}, {"$b", "2"}, {"$c", "3"}}},
      {"while with a body-local variable",
       "$n = 0; $out = 0;\nwhile($n < 3){ $n += 1; if($n == 1){ $out = 100; } else { $out = $acc; } $acc = $n * 10; }",
       {{"$n", "3"}, {"$out", "20"}, {"$acc", "<none>"}}},
      {"break inside if inside while",
       "$i = 0; while(1){ $i += 1; if($i == 4){ break; } } $after = $i;",
       {{"$i", "4"}, {"$after", "4"}}},
      {"switch",
       R"($v = 2; $r = 0; $hits = 0;
sw($v){
case(1); $r = 10;
case(2); $r = 20; $hits += 1;
case(2); $hits += 1;
case(3); $r = 30;
}
$done = 1;
sw(9){ case(1); $r = 99; }
$done2 = 1;)",
       {{"$r", "20"}, {"$hits", "2"}, {"$done", "1"}, {"$done2", "1"}}},
      {"nested loops",
       "$t = 0; $i = 0; while($i < 3){ $i += 1; $j = 0; while($j < $i){ $j += 1; $t += 1; } }",
       {{"$t", "6"}, {"$j", "<none>"}}},
      {"assignments",
       R"($a = 5; $b = $a + 1; $h = 0x1F; $h2 = 1; $h2 = 0x10; $t = hello world; $q = "a b";
$d = 5/0; $m = 7%0; $e = ; $neg = 0-3;)",
       {{"$b", "6"},
        {"$h", "31"},
        {"$h2", "0x10"},
        {"$t", "helloworld"},
        {"$q", "a b"},
        {"$d", "0"},
        {"$m", "0"},
        {"$e", "0"},
        {"$neg", "-3"}}},
      {"system variables in assignments", "$c = $sys_five + 1; $w = $sys_word;", {{"$c", "5+1"}, {"$w", "hello"}}},
      {"a command on the right side",
       "$cmd = SetStatus(3); $x = Random(1); $y = Random(0);",
       {{"$cmd", "SetStatus"}, {"$x", "0"}, {"$y", "0"}}},
      // The jump leaves the block's level open; the next closing brace closes it.
      {"goto out of a block", "$r = 0; if(1){ goto(out); $r = 1; } $r = 2; label:out; $r = $r + 10; }", {{"$r", "10"}}},
      // Arguments are substituted like any text: DelParam($gone) names the value "1".
      {"Name and DelParam", "$gone = 1; Name(Alice); DelParam($gone);", {{"$Print_name", "Alice"}, {"$gone", "1"}}},
  };
  for (const Program& p : programs) {
    // A new harness for each program keeps the globals and boxes of one from reaching the next.
    test::ScriptHarness h("interp");
    // Read by the "system variables in assignments" program, where $sys_five + 1 is stored as the
    // text "5+1" and not added up.
    h.engine.SetSysString("$sys_five", "5");
    h.engine.SetSysString("$sys_word", "hello");
    EXPECT_EQ(h.Run(p.text), -100) << p.name;
    EXPECT_EQ(h.engine.script.depth, 0) << p.name;
    for (const auto& [name, value] : p.globals) EXPECT_EQ(h.Global(name), value) << p.name << " " << name;
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h.platform.boxes.empty()) << p.name << ": " << h.platform.boxes.front().text;
  }
}

TEST(Interpreter, CommandsOwnedByTheInterpreter) {
  test::ScriptHarness h("commands");
  h.engine.SetScopeString(0, "plain", "1");
  EXPECT_EQ(
      h.Run("DelParam(plain); SetSysParam($sys_v, 0x10); SetStatus(2); $r = Random(10); EndScript(); $after = 1;"),
      -100);
  EXPECT_EQ(h.Global("plain"), "<none>");
  EXPECT_STREQ(h.engine.GetSysString("$sys_v"), "16");  // new: Add reads the hexadecimal value
  EXPECT_EQ(h.engine.WaitStatus(), 2);
  int r = std::stoi(h.Global("$r"));
  EXPECT_GE(r, 0);
  EXPECT_LT(r, 10);
  EXPECT_TRUE(h.engine.GameEnded());
  EXPECT_EQ(h.Global("$after"), "<none>");  // nothing runs after EndScript in this iteration's game
  EXPECT_EQ(h.engine.pages.TitleArgument(), 0);
}

TEST(Interpreter, ScriptFaultsAreReportedAndExecutionGoesOn) {
  struct Fault {
    const char* text;
    const char* box;
    std::pair<const char*, const char*> global;
  };
  // A fault costs at most its own statement or block: "5!3" still stores 5, and the block without
  // a closing brace is skipped, leaving $x at 1.
  const Fault faults[] = {
      {"call(Nope); $after = 1;", "指定の関数が見つかりません", {"$after", "1"}},
      {"goto(nowhere); $after = 1;", "指定のラベルが見つかりません", {"$after", "1"}},
      {"$x = 1; if(0){ $x = 2;", "大カッコの数が合いません", {"$x", "1"}},
      {"$x = 5!3;", "演算結果が不正です", {"$x", "5"}},
      {"$x = 5+; $y = 1;", "計算構文がおかしい", {"$y", "1"}},
      {"AddLayer(1, a, 0, 0, 0, 0, 0, DRAW_WHATEVER); $y = 1;", nullptr, {"$y", "1"}},
  };
  for (const Fault& f : faults) {
    test::ScriptHarness h("faults");
    EXPECT_EQ(h.Run(f.text), -100) << f.text;
    // A null box means that the case checks only that the script goes on.
    if (f.box) {
      EXPECT_EQ(h.platform.CountBoxes(f.box), 1) << f.text;
    }
    EXPECT_EQ(h.Global(f.global.first), f.global.second) << f.text;
  }
}

TEST(Interpreter, DrawModes) {
  test::ScriptHarness h("drawmodes");
  EXPECT_EQ(h.engine.DrawModeFromName("DRAW_UTRANS_SUB"), 33);
  EXPECT_EQ(h.engine.DrawModeFromName("DRAW_NONE"), 0);
  EXPECT_TRUE(h.platform.boxes.empty());
  // An unknown name gives 0, the same value as DRAW_NONE, so the box is what tells the two apart.
  EXPECT_EQ(h.engine.DrawModeFromName("draw_normal"), 0);  // case-sensitive
  ASSERT_EQ(h.platform.boxes.size(), 1u);
  EXPECT_EQ(h.platform.boxes[0].text, "draw_normal");
  EXPECT_EQ(h.platform.boxes[0].caption, "スクリプト構文が間違っています");
}

// At level 0 there is nothing to close, return from or break out of. The result is then 0 instead
// of -100, and the depth stays at 0 rather than going negative.
TEST(Interpreter, LeavingMoreLevelsThanEnteredEndsTheRun) {
  for (const char* text : {"$a = 1; }", "return;", "break;"}) {
    test::ScriptHarness h("endrun");
    EXPECT_EQ(h.Run(text), 0) << text;
    EXPECT_EQ(h.engine.script.depth, 0) << text;
  }
}

// The first 63 blocks open levels 1 to 63. The 64th is refused with one box and skipped along with
// its own closing brace, so the 63 braces that follow still bring the depth back to 0, where
// $after becomes a global.
TEST(Interpreter, NestingStopsAtTheLastLevel) {
  std::string text;
  for (int i = 0; i < 63; ++i) text += "if(1){\n";
  text += "if(1){ $deep = 1; }\n";
  for (int i = 0; i < 63; ++i) text += "}\n";
  text += "$after = 1;";
  test::ScriptHarness h("nesting");
  EXPECT_EQ(h.Run(text), -100);
  EXPECT_EQ(h.platform.CountBoxes("関数のネスト下がりすぎ"), 1);
  EXPECT_EQ(h.Global("$deep"), "<none>");
  EXPECT_EQ(h.Global("$after"), "1");
  EXPECT_EQ(h.engine.script.depth, 0);
}

TEST(Interpreter, QueuedLineRunsAsAStatementOfItsOwn) {
  test::ScriptHarness h("queued");
  // Queued lines need no closing ";" and run in the order they were queued: the second one reads
  // the 8 left by the first and stores 9.
  h.engine.QueueLine("$q = 4*2");
  h.engine.QueueLine("$r = $q + 1");
  EXPECT_EQ(h.Run("$s = 1;"), -100);
  EXPECT_EQ(h.Global("$q"), "8");
  EXPECT_EQ(h.Global("$r"), "9");
  EXPECT_EQ(h.Global("$s"), "1");
}

TEST(Interpreter, VariableRules) {
  test::ScriptHarness h("varrules");
  CEngine& e = h.engine;
  // No script runs in this test, so the levels are set up by hand: each PushLevel below needs its
  // own PopLevel.
  e.ResetNesting();
  e.SetSysString("$shared", "sys");
  e.SetScopeString(0, "$g", "1");
  ASSERT_TRUE(e.PushLevel(true));  // a function at level 1
  e.SetVar("$g", "2");             // a global stays global
  e.SetVar("$l", "3");             // new: local to the level
  EXPECT_EQ(h.Global("$g"), "2");
  EXPECT_EQ(e.GetVarInt("$l"), 3);
  EXPECT_STREQ(e.GetVarString("$shared"), "sys");
  e.SetVar("$shared", "mine");  // assignments never write the system table
  EXPECT_STREQ(e.GetSysString("$shared"), "sys");
  // The level's own variable is found before the system variable of the same name.
  EXPECT_STREQ(e.GetVarString("$shared"), "mine");
  ASSERT_TRUE(e.PushLevel(true));  // a function called from it does not see its locals
  EXPECT_EQ(e.GetVarInt("$l"), -1);
  EXPECT_EQ(e.GetVarString("$l"), nullptr);
  ASSERT_TRUE(e.PushLevel(false));  // a block inside it sees the function's level
  // Scope 2 is the second function's level; the block on top of it is level 3.
  e.SetScopeString(2, "$f", "9");
  EXPECT_EQ(e.GetVarInt("$f"), 9);
  e.PopLevel();
  e.PopLevel();
  e.PopLevel();
  EXPECT_EQ(e.GetVarInt("$l"), -1);
  // A missing system variable reads as 0, whereas GetVarInt gives -1 for a missing name.
  EXPECT_EQ(e.GetSysInt("$missing"), 0);

  // The number is added to the name with at least two digits: 5 becomes "05", while 1015 stays as
  // it is.
  e.SetSaveVar("$save_layer", 5, "x");
  e.SetSaveVar("$save_layer", 1015, "y");
  EXPECT_EQ(h.Global("$save_layer05"), "x");
  EXPECT_STREQ(e.GetSaveVar("$save_layer", 1015), "y");
  // -1 removes the variables of this name for both numbers set above.
  e.RemoveSaveVar("$save_layer", -1);
  EXPECT_EQ(h.Global("$save_layer05"), "<none>");
  EXPECT_EQ(h.Global("$save_layer1015"), "<none>");
  e.SetSysString("$sys_cgpage", "1");
  e.SetSysString("$sys_cgpath", "2");
  // The second argument counts matches from 0, so 1 is the second name containing "cg" and 2 is
  // past the end.
  EXPECT_STREQ(e.FindSysContaining("cg", 1), "$sys_cgpath");
  EXPECT_EQ(e.FindSysContaining("cg", 2), nullptr);
}

}  // namespace
}  // namespace sce

namespace sce {
namespace {

// The list outlives a single run, so it is cleared before each part that compares it.
std::vector<std::string> g_calls;  // what the hooks below saw

TEST(CommandTable, RegistrationAndHooks) {
  CommandTable table;
  EXPECT_FALSE(table.Register("NoSuchCommand", [](CEngine&, const CommandArgs&) {}));
  // Valid command numbers end at kCommandCount - 1, so this one is refused just like an unknown
  // name.
  EXPECT_FALSE(table.Register(kCommandCount, [](CEngine&, const CommandArgs&) {}));
  // Commands and keywords are found whatever the case of their letters, and their numbers are
  // fixed positions in the name table.
  EXPECT_EQ(FindCommand("clicKwait"), 19);
  EXPECT_EQ(FindCommand("CallOmakePage"), 73);
  EXPECT_STREQ(kCommandNames[37], "AddLayer");
  EXPECT_EQ(FindKeyword("ELSEIF"), kElseIf);

  test::ScriptHarness h("hooks");
  g_calls.clear();
  ASSERT_TRUE(h.engine.script.commands.Register("ClickWait", [](CEngine&, const CommandArgs& a) {
    g_calls.push_back(std::string("ClickWait ") + a.Str(0) + " " + std::to_string(a.Int(1)));
  }));
  h.engine.script.commands.SetPrintHandler([](CEngine& e, const CommandArgs& a) {
    g_calls.push_back("Print " + std::to_string(e.script.statementStart) + " " + a.Str(0));
  });
  h.engine.script.commands.SetCallHook([](CEngine&, const std::string& name) { g_calls.push_back("call " + name); });
  h.Write("f.sce", "F(){ }");
  // A function is found through a system variable that holds its file and the offset just after
  // its opening brace: in "F(){ }" the brace is at 3, so the body starts at 4.
  h.engine.SetSysString("F", "./f.sce:4");
  EXPECT_EQ(h.Run("$n = 2; ClickWait(x, $n * 3); Print(hi); call(Missing);"), -100);
  // "$n = 2; " takes 8 characters and the ClickWait statement 21, so the blank is at 29 and Print
  // starts at 30. The call hook is absent from the list because Missing was not found.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ClickWait x 6", "Print 30 hi"}));
  g_calls.clear();
  EXPECT_EQ(h.Run("call(F); $back = 1;"), -100);
  EXPECT_EQ(h.Global("$back"), "1");
  EXPECT_EQ(g_calls, std::vector<std::string>{"call F"});
}

TEST(Interpreter, ReturnBeforeAnyScriptWasLoadedEndsTheScript) {
  test::ScriptHarness h("noscript");
  h.Write("a.sce", "T(){ $in = 1; }");
  h.engine.SetSysString("T", "./a.sce:4");
  h.engine.ResetNesting();
  h.engine.CallFunction("T");  // nothing loaded yet: the return address has no file
  // The function's closing brace leads back to level 0 with no file to go on in. This ends as a
  // finished script, with -100 and empty text, not as leaving too many levels.
  EXPECT_EQ(h.Steps(100), -100);
  EXPECT_EQ(h.engine.script.depth, 0);
  EXPECT_TRUE(h.engine.script.text.empty());
  EXPECT_TRUE(h.platform.boxes.empty());
}

}  // namespace
}  // namespace sce

namespace sce {
namespace {

TEST(Interpreter, ALineRunFromInsideACommandLeavesItsArgumentsAlone) {
  test::ScriptHarness h("nested");
  h.engine.script.commands.Register("ClickWait", [](CEngine& e, const CommandArgs& a) {
    // The inner line parses a command with arguments of its own while the outer ones are still in
    // use. Str(0) is read only afterwards, so it would give "Bob" if both shared one argument
    // store.
    e.RunLine("$inner = Name(Bob)");
    e.SetScopeString(0, "$seen", a.Str(0));
  });
  EXPECT_EQ(h.Run("$outer = ClickWait(first, second);"), -100);
  EXPECT_EQ(h.Global("$seen"), "first");
  EXPECT_EQ(h.Global("$Print_name"), "Bob");
  // A command on the right side of an assignment still runs, and the variable receives the
  // command's name.
  EXPECT_EQ(h.Global("$inner"), "Name");
  EXPECT_EQ(h.Global("$outer"), "ClickWait");
}

}  // namespace
}  // namespace sce
