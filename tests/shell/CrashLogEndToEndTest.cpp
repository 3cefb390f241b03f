// The crash log on the headless binary: a fatal signal (raised by the input
// script's test event) leaves a report in the state folder, and the process
// still ends by that signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace sce {
namespace {

using test::ReadText;
using test::RunProgram;
using test::SceBinary;
using test::TempDir;
using test::WriteText;

// The reports in a folder.
std::vector<std::string> Reports(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().filename().string().starts_with("crash-")) out.push_back(e.path().string());
  return out;
}

TEST(CrashLog, AFatalSignalWritesAReportAndEndsTheProcessByIt) {
  struct Case {
    const char* name;
    int signal;
  } cases[] = {{"SEGV", SIGSEGV}, {"ABRT", SIGABRT}, {"BUS", SIGBUS}, {"FPE", SIGFPE}, {"ILL", SIGILL}};
  for (const Case& c : cases) {
    TempDir dir(std::string("crash_") + c.name);
    WriteText(dir / "game/system.sce", "SetSysParam($sys_scriptfolder,./sce);\n");
    // An unknown command leaves a diag line before the loop the crash stops.
    WriteText(dir / "game/sce/start.sce", "$n = 0;\nTitle()\n{\nFrobnicate(1);\nwhile(1)\n{\n$n = $n + 1;\n}\n}\n");
    WriteText(dir / "input.txt", std::string("at 300 crash ") + c.name + "\n");
    auto r = RunProgram({"/usr/bin/env", "XDG_STATE_HOME=" + (dir / "state"), SceBinary(), "--headless", "--game",
                         dir / "game", "--input", dir / "input.txt", "--until", "2000"});
    EXPECT_EQ(r.exitCode, 128 + c.signal) << c.name << ": " << r.stderrText;
    auto reports = Reports(dir / "state/sce");
    ASSERT_EQ(reports.size(), 1u) << c.name;
    const std::string report = ReadText(reports[0]);
    EXPECT_EQ(report.rfind(std::string("sce crashed: signal ") + std::to_string(c.signal) + " (SIG" + c.name + ")\n", 0),
              0u)
        << report;
    EXPECT_NE(report.find("\nversion: sce 0.1.0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\ngame: " + std::filesystem::canonical(dir / "game").string() + "\n"), std::string::npos)
        << report;
    // The loop's statements are what ran last.
    EXPECT_NE(report.find("\nscript: ./sce/start.sce at offset "), std::string::npos) << report;
    EXPECT_NE(report.find("\nlast log lines:\n  diag\t"), std::string::npos) << report;
    EXPECT_NE(report.find("Frobnicate"), std::string::npos) << report;
  }
}

TEST(CrashLog, ARunThatEndsWellLeavesNoReport) {
  TempDir dir("crash_none");
  WriteText(dir / "game/system.sce", "SetSysParam($sys_scriptfolder,./sce);\n");
  WriteText(dir / "game/sce/start.sce", "Title()\n{\nwhile(1)\n{\n}\n}\n");
  auto r = RunProgram({"/usr/bin/env", "XDG_STATE_HOME=" + (dir / "state"), SceBinary(), "--headless", "--game",
                       dir / "game", "--until", "200"});
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_TRUE(Reports(dir / "state/sce").empty());
}

}  // namespace
}  // namespace sce
