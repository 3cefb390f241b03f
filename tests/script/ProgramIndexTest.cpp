// First start, the program index, calls and returns across files, and the
// data files the script engine keeps (system data, initial globals).
#include <gtest/gtest.h>

#include "ScriptHarness.h"
#include "resource/Lzss.h"

namespace sce {
namespace {

// Writes the start script that the tests pass to RunFirstStart. It points the engine at ./scr,
// where the tests put their scripts, and creates $trace as a global, so functions that assign to
// it later change that one variable instead of a local.
void WriteSystemScript(test::ScriptHarness& h) {
  h.Write("system.sce", "SetSysParam($sys_scriptfolder, ./scr);\r\n$trace = 0;\r\n");
}

TEST(ProgramIndex, FirstStartIndexesFunctionsAndLabels) {
  test::ScriptHarness h("index");
  WriteSystemScript(h);
  const std::string a =
      "$g = 1;\r\nMain()\r\n{\r\n  label:start;\r\n  Print(x);\r\n}\r\nF() {\r\n}\r\nG()\t\t{ label end; }\r\n";
  h.Write("scr/a.sce", a);
  h.Write("scr/b.sce", "Other(){ if(1){ } }\r\n");
  h.Write("scr/a.sf0", "ignored");
  h.Write("scr/b.sf0.tmp123", "Other(){}");  // an interrupted write's leftover
  h.Write("scr/sub/c.sce", "Hidden(){}");
  h.engine.RunFirstStart("./system.sce");
  CEngine& e = h.engine;
  struct Entry {
    const char* name;
    std::string address;
  };
  // An address is the file and the byte offset where execution goes on: just after the '{' for a
  // function, and at the ';' after the name for a label. "Other(){" is 8 bytes long, hence
  // b.sce:8.
  const Entry entries[] = {
      {"Main", "./scr/a.sce:" + std::to_string(a.find('{') + 1)},
      {"start", "./scr/a.sce:" + std::to_string(a.find("start;") + 5)},
      {"F", "./scr/a.sce:" + std::to_string(a.find("F() {") + 5)},
      {"G", "./scr/a.sce:" + std::to_string(a.find("\t{") + 2)},
      {"nd", "./scr/a.sce:" + std::to_string(a.find("end;") + 3)},  // "label end" has no separator
      {"Other", "./scr/b.sce:8"},
  };
  for (const Entry& en : entries) {
    const char* v = e.GetSysString(en.name);
    ASSERT_NE(v, nullptr) << en.name;
    EXPECT_EQ(v, en.address) << en.name;
  }
  // Scripts in a subfolder of the script folder are not indexed.
  EXPECT_EQ(e.GetSysString("Hidden"), nullptr);
  EXPECT_EQ(e.GetSysString("if"), nullptr);  // blocks inside a function are not functions
  EXPECT_STREQ(e.GetSysString("$sys_scriptfolder"), "./scr");
  EXPECT_EQ(h.Global("$trace"), "0");
  // Read flags: one file for the script with a Print, none for the other.
  EXPECT_EQ(test::ReadText(h.dir / "scr/a.sf0").size(), 8u);
  EXPECT_FALSE(std::filesystem::exists(h.dir / "scr/b.sf0"));
  EXPECT_TRUE(h.platform.boxes.empty());
}

TEST(ProgramIndex, DuplicateNamesEndTheRun) {
  struct Case {
    const char* a;
    const char* b;
    const char* box;
  };
  // Names share one index over all files, so two labels clash even though they sit in different
  // functions of different scripts.
  const Case cases[] = {
      {"Main(){}", "Main(){}", "同名の関数が存在します"},
      {"A(){ label:x; }", "B(){ label:x; }", "同名のラベルが存在します"},
  };
  for (const Case& c : cases) {
    test::ScriptHarness h("dup");
    WriteSystemScript(h);
    h.Write("scr/a.sce", c.a);
    h.Write("scr/b.sce", c.b);
    int code = 0;
    try {
      h.engine.RunFirstStart("./system.sce");
    } catch (const EngineExit& x) {
      code = x.code;
    }
    // The code starts at 0, so -1 can only come from an EngineExit thrown during the first start.
    EXPECT_EQ(code, -1) << c.box;
    EXPECT_EQ(h.platform.CountBoxes(c.box), 1) << c.box;
  }
}

TEST(ProgramIndex, CallsReturnsAndGotoAcrossFiles) {
  test::ScriptHarness h("calls");
  WriteSystemScript(h);
  h.Write("scr/a.sce", R"(Main(){
  $trace = 1;
  call(Sub);
  $trace = $trace * 10 + 3;
  if(1){ if(1){ call(Deep); } }
  $trace = $trace * 10 + 5;
  goto(skip);
  $trace = 999;
  label:skip;
  $trace = $trace * 10 + 6;
  EndScript();
}
)");
  h.Write("scr/b.sce", R"(Sub(){
  $trace = $trace * 10 + 2;
  $local = 5;
}
Deep(){
  if(1){ if(1){ $trace = $trace * 10 + 4; return; } }
  $trace = 888;
}
)");
  h.engine.RunFirstStart("./system.sce");
  h.engine.ResetNesting();
  h.engine.CallFunction("Main");
  EXPECT_EQ(h.engine.script.depth, 1);
  EXPECT_EQ(h.Steps(1000), -100);
  // Each step appends its digit, so the value records the order: 1 in Main, 2 in Sub, 3 back in
  // Main, 4 in Deep, 5 after its return, 6 after the goto. A wrong return position would drop or
  // repeat a digit, and 999 or 888 would show that a jump or return was missed.
  EXPECT_EQ(h.Global("$trace"), "123456");
  EXPECT_TRUE(h.engine.GameEnded());
  EXPECT_EQ(h.engine.script.depth, 1);  // still inside Main
  EXPECT_EQ(h.engine.script.scriptName, "./scr/a.sce");
  // Sub's local went away with its level and did not leak into Main or the globals.
  EXPECT_EQ(h.Var("$local"), "<none>");
  // The streamed front() is evaluated only when the check fails, that is, when the list has an
  // element.
  EXPECT_TRUE(h.platform.boxes.empty()) << h.platform.boxes.front().text;
}

TEST(ProgramIndex, RecursionStopsAtTheLastLevelAndUnwinds) {
  test::ScriptHarness h("recursion");
  WriteSystemScript(h);
  h.Write("scr/a.sce", "Rec(){ $trace += 1; call(Rec); }\r\n");
  h.engine.RunFirstStart("./system.sce");
  h.engine.ResetNesting();
  h.Write("t.sce", "call(Rec); $done = 1;");
  EXPECT_EQ(h.RunFile("./t.sce"), -100);
  // Each level adds 1 before it calls the next, so 63 levels ran. The call after that is refused
  // with a single box and does not end the run; all levels then return and the caller goes on to
  // set $done.
  EXPECT_EQ(h.Global("$trace"), "63");
  EXPECT_EQ(h.Global("$done"), "1");
  EXPECT_EQ(h.platform.CountBoxes("関数のネスト下がりすぎ"), 1);
}

TEST(ProgramIndex, SystemDataRoundTripAndDamage) {
  test::ScriptHarness h("sysdat");
  CEngine& e = h.engine;
  e.SetSysString("$sys_bgmvol", "8000");
  e.SetSysString("Title", "./scr/a.sce:12");
  e.SetSysString("$novalue", nullptr);
  e.WriteSystemData("./dat_c/system.dat");
  const std::string image = test::ReadText(h.dir / "dat_c/system.dat");
  ASSERT_EQ(image.substr(0, 8), "ARGS    ");
  const std::string table = e.FormatVarTable(0);
  EXPECT_EQ(table, "$sys_bgmvol=8000\nTitle=./scr/a.sce:12\n$novalue\n");

  {
    // A new harness makes its own directory the current one and its destructor puts the former one
    // back. The relative path below therefore means this harness's file, and the block must end
    // before h is used with relative paths again.
    test::ScriptHarness other("sysdat_read");
    other.Write("dat_c/system.dat", "args    " + image.substr(8));  // the tag compares without case
    EXPECT_TRUE(other.engine.ReadSystemData("./dat_c/system.dat"));
    EXPECT_EQ(other.engine.FormatVarTable(0), table);
  }
  // In order: an empty file, a tag cut short, a wrong tag, an image missing its last 3 bytes, and
  // one whose four bytes after the tag are overwritten with a huge little-endian number,
  // 0x0fffffff.
  const std::vector<std::string> damaged = {"", "ARGS", "THUMB   " + image.substr(8), image.substr(0, image.size() - 3),
                                            "ARGS    " + std::string("\xff\xff\xff\x0f", 4) + image.substr(12)};
  for (const std::string& bad : damaged) {
    test::ScriptHarness other("sysdat_bad");
    other.engine.SetSysString("$keep", "1");
    other.Write("dat_c/system.dat", bad);
    EXPECT_FALSE(other.engine.ReadSystemData("./dat_c/system.dat"));
    // Reading is all or nothing: a rejected file leaves the list as it was, even when the damage
    // sits at the very end.
    EXPECT_EQ(other.engine.FormatVarTable(0), "$keep=1\n");
  }
}

TEST(ProgramIndex, InitialGlobalsAreBuiltOnceThenRead) {
  test::ScriptHarness h("globals");
  WriteSystemScript(h);
  h.Write("scr/a.sce", "$g1 = 1;\r\n$g2 = $g1 + 1;\r\nTitle(){\r\n  $inside = 1;\r\n}\r\n$after = 1;\r\n");
  h.Write("scr/b.sce", "$h = text;\r\nF(){ }\r\n");
  h.engine.RunFirstStart("./system.sce");
  h.engine.ResetNesting();
  // No game.dat exists yet, so the values come from running each script's statements up to its
  // first function. That is why $after, which follows Title, is missing along with $inside.
  h.engine.LoadInitialGlobals("./dat/game.dat");
  EXPECT_EQ(h.Global("$g1"), "1");
  EXPECT_EQ(h.Global("$g2"), "2");
  EXPECT_EQ(h.Global("$h"), "text");
  EXPECT_EQ(h.Global("$inside"), "<none>");
  EXPECT_EQ(h.Global("$after"), "<none>");
  ASSERT_TRUE(std::filesystem::exists(h.dir / "dat/game.dat"));

  // Later loads read the file: a changed script does not change them.
  h.Write("scr/a.sce", "$g1 = 5;\r\nTitle(){}\r\n");
  // Emptying the global scope makes sure that the value checked next was loaded again and is not
  // left over.
  h.engine.script.scopes[0].Clear();
  h.engine.LoadInitialGlobals("./dat/game.dat");
  EXPECT_EQ(h.Global("$g1"), "1");

  // A damaged file is built again rather than half read.
  h.Write("dat/game.dat", std::string("\x09\0\0\0", 4));
  h.engine.script.scopes[0].Clear();
  h.engine.LoadInitialGlobals("./dat/game.dat");
  EXPECT_EQ(h.Global("$g1"), "5");
}

TEST(ProgramIndex, CompiledAndMissingScripts) {
  test::ScriptHarness h("scb");
  const std::string text = "$c = 40 + 2;";
  std::vector<uint8_t> file;
  CLzss lzss;
  ASSERT_TRUE(lzss.BuildGlpk({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, true, file));
  // The .scb file holds the script text packed in a container. It is unpacked on loading and then
  // runs like plain text.
  h.Write("c.scb", std::string(file.begin(), file.end()));
  EXPECT_EQ(h.RunFile("./c.scb"), -100);
  EXPECT_EQ(h.Global("$c"), "42");

  h.Write("bad.scb", text);  // not a container
  EXPECT_EQ(h.RunFile("./bad.scb"), -1);
  EXPECT_EQ(h.RunFile("./missing.sce"), -1);
  // The broken container and the missing file each show this same box, hence 2.
  EXPECT_EQ(h.platform.CountBoxes("スクリプトファイルが開けませんでした。"), 2);
}

TEST(ProgramIndex, ReloadSeesAChangedFile) {
  test::ScriptHarness h("reload");
  h.Write("a.sce", "$v = 1;");
  EXPECT_EQ(h.RunFile("./a.sce"), -100);
  EXPECT_EQ(h.Global("$v"), "1");
  // Same size, newer time; then a different size with the time put back.
  const auto path = h.dir.path() / "a.sce";
  const auto time = std::filesystem::last_write_time(path);
  h.Write("a.sce", "$v = 2;");
  // Both texts are 7 bytes long, so only the time can reveal the change. It is set by hand because
  // two quick writes may get the same file time. The third version turns this round: it keeps this
  // time and is one byte longer.
  std::filesystem::last_write_time(path, time + std::chrono::seconds(1));
  EXPECT_EQ(h.RunFile("./a.sce"), -100);
  EXPECT_EQ(h.Global("$v"), "2");
  h.Write("a.sce", "$v = 33;");
  std::filesystem::last_write_time(path, time + std::chrono::seconds(1));
  EXPECT_EQ(h.RunFile("./a.sce"), -100);
  EXPECT_EQ(h.Global("$v"), "33");
  std::filesystem::remove(path);
  EXPECT_EQ(h.RunFile("./a.sce"), -1);  // a cached text never stands in for a missing file
}

TEST(ProgramIndex, ReadFlagsFollowTheLoadedScript) {
  test::ScriptHarness h("flags");
  h.Write("a.sce", "Print(1);Print(2);");
  h.Write("b.sce", "x;");
  CEngine& e = h.engine;
  e.LoadScript("./a.sce");
  e.script.readTable.Build(e.script.text);
  // "Print(1);" is 9 bytes long, so the second Print starts at 9. Find also moves the cursor
  // there, and MarkRead marks the entry under the cursor.
  ASSERT_TRUE(e.script.readTable.Find(9));
  e.script.readTable.MarkRead();
  e.LoadScript("./b.sce");  // leaving a saves its flags; b has none
  EXPECT_TRUE(e.script.readTable.entries.empty());
  e.LoadScript("./a.sce");
  ASSERT_EQ(e.script.readTable.entries.size(), 2u);
  EXPECT_EQ(e.script.readTable.entries[1], 9u | CReadTable::kReadFlag);
}

// A huge game's first start: 5,000 system variables, 20,000 globals, 10,000
// functions and 10,000 labels. Each name is looked up a few times, so the
// comparisons grow with the names, not with their square (a search in order
// would make about 10^9 of them here), and the index answers in full.
TEST(ProgramIndex, HugeFirstStartCostsComparisonsInProportionToItsNames) {
  constexpr int kSystem = 5000, kGlobals = 20000, kFunctions = 10000;
  test::ScriptHarness h("huge");
  std::string system = "SetSysParam($sys_scriptfolder, ./scr);\r\n";
  for (int i = 0; i < kSystem; ++i) system += "SetSysParam($sys_v" + std::to_string(i) + ", " + std::to_string(i) + ");\r\n";
  h.Write("system.sce", system);
  std::string globals, functions;
  for (int i = 0; i < kGlobals; ++i) globals += "$g" + std::to_string(i) + " = " + std::to_string(i) + ";\r\n";
  for (int i = 0; i < kFunctions; ++i)
    functions += "F" + std::to_string(i) + "(){\r\n label:L" + std::to_string(i) + ";\r\n $x = 1;\r\n}\r\n";
  // The globals must come before the functions, because only statements ahead of the first
  // function become initial globals.
  h.Write("scr/a.sce", globals + functions);
  CEngine& e = h.engine;
  e.RunFirstStart("./system.sce");
  e.LoadInitialGlobals("./dat/game.dat");

  EXPECT_TRUE(h.platform.boxes.empty());
  // The 1 is $sys_scriptfolder; each function adds two names, its own and its label's, which makes
  // 25,001 in all.
  EXPECT_EQ(e.script.systemVars.Count(), 1 + kSystem + 2 * kFunctions);
  EXPECT_STREQ(e.GetSysString("$SYS_V4999"), "4999");
  const std::string last = "F" + std::to_string(kFunctions - 1) + "(){";
  EXPECT_EQ(e.GetSysVar("f9999"), "./scr/a.sce:" + std::to_string((globals + functions).rfind(last) + last.size()));
  EXPECT_EQ(h.Global("$g0"), "0");
  EXPECT_EQ(h.Global("$G19999"), "19999");
  EXPECT_EQ(e.script.scopes[0].Count(), 1 + kGlobals);  // "scope" and the globals
  uint64_t comparisons = e.script.systemVars.Comparisons();
  for (const CVarList& scope : e.script.scopes) comparisons += scope.Comparisons();
  const uint64_t names = kSystem + kGlobals + 2 * kFunctions;
  // There are 45,000 names, so the limit is 450,000 comparisons, summed over the system list and
  // the lists of all scopes.
  EXPECT_LE(comparisons, 10 * names);
}

}  // namespace
}  // namespace sce
