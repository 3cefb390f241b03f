#pragma once
// An engine on the headless platform inside a fresh game directory, for
// running script text in-process and looking at its variables and boxes.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "support/TestSupport.h"

namespace sce::test {

struct Box {
  std::string caption, text;  // UTF-8
};

class RecordingPlatform : public HeadlessPlatform {
 public:
  RecordingPlatform() : HeadlessPlatform(HeadlessOptions{}) {}
  std::vector<Box> boxes;
  // Boxes whose text contains the fragment (UTF-8).
  int CountBoxes(const std::string& fragment) const {
    int n = 0;
    for (const Box& b : boxes) n += b.text.find(fragment) != std::string::npos;
    return n;
  }

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind) override {
    boxes.push_back({SjisToUtf8(caption), SjisToUtf8(text)});
    return HeadlessPlatform::NativeMessageBox(caption, text, kind);
  }
};

class ScriptHarness {
 public:
  // registration: the commands the engine knows (all of them by default).
  explicit ScriptHarness(const std::string& tag, CommandRegistration registration = RegisterAllCommands)
      : dir(tag), engine(platform, EngineOptions{}, registration) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  ~ScriptHarness() { std::filesystem::current_path(previous_); }

  // Writes a script file (relative to the game directory).
  void Write(const std::string& path, const std::string& text) { WriteText(dir / path, text); }

  // Loads the file and runs it as the main loop would: queued lines first,
  // then statements, until the text ends, the game ends or maxSteps pass.
  // Returns the exit code when the run ended through EngineExit, else -100.
  int RunFile(const std::string& path, int maxSteps = 100000) {
    try {
      engine.LoadScript(path);
      engine.ResetNesting();
      engine.IndexLabels(path);
      return Steps(maxSteps);
    } catch (const EngineExit& e) {
      return e.code;
    }
  }
  int Run(const std::string& text, int maxSteps = 100000) {
    Write("t.sce", text);
    return RunFile("./t.sce", maxSteps);
  }
  // Tasks are not waited for: no frames run here, so nothing would end them.
  int Steps(int maxSteps) {
    try {
      for (int i = 0; i < maxSteps && !engine.GameEnded(); ++i)
        if (engine.StatementStep(false) == CEngine::Step::kEnd) break;
      while (!engine.shell.lineQueue.empty()) engine.StatementStep(false);
    } catch (const EngineExit& e) {
      return e.code;
    }
    return -100;
  }

  // A script variable as the script sees it at the current level ("<none>" when missing).
  std::string Var(const std::string& name) {
    const char* v = engine.GetVarString(name);
    return v ? v : (engine.script.scopes[0].Find(name) >= 0 ? "" : "<none>");
  }
  std::string Global(const std::string& name) {
    const char* v = engine.script.scopes[0].GetString(name);
    return v ? v : "<none>";
  }

  TempDir dir;
  RecordingPlatform platform;
  CEngine engine;

 private:
  std::filesystem::path previous_;
};

}  // namespace sce::test
