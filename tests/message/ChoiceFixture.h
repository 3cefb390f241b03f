#pragma once
// A headless engine for the choices and the backlog page: the drawing
// fixture's game directory plus the pictures and the sce.toml these use, and
// a record of the message boxes shown.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "input/InputButton.h"
#include "platform/TextCodec.h"
#include "script/draw/DrawFixture.h"

namespace sce::test {

class BoxRecorder : public MessageBoxPresenter {
 public:
  MessageBoxAnswer Show(const std::string& caption, const std::string& text, MessageBoxKind) override {
    boxes.push_back(SjisToUtf8(caption) + ": " + SjisToUtf8(text));
    return MessageBoxAnswer::Ok;
  }
  std::vector<std::string> boxes;
};

constexpr const char* kHeroineToml = R"([voice]
keys = ["h1", "h2", "h3", "h4", "h5", "h6"]
[system_voice]
characters = ["h1", "h2", "h3", "h4", "h5", "h6"]
purposes = ["p9", "p11"]
)";

// Six heroines h1..h6 with two idle and three reaction frames of 100 ms.
inline std::string HeroineTable() {
  std::string t = kHeroineToml;
  for (int k = 1; k <= 6; ++k) {
    t += "[[heroine]]\nselect_key = \"h" + std::to_string(k) + "\"\nmap_key = \"m" + std::to_string(k) +
         "\"\nmap_idle_ms = [100, 100]\nmap_reaction_ms = [100, 100, 100]\n";
  }
  return t;
}

class ChoiceFixture : public DrawFixture {
 protected:
  // toml: the sce.toml to write first ("" for none).
  void StartGame(const std::string& toml = HeroineTable()) {
    if (!toml.empty()) std::ofstream("sce.toml", std::ios::binary) << toml;
    Start();
    platform_->SetMessageBoxPresenter(&boxes_);
    FileSystem& fs = platform_->Files();
    WritePicture(fs, "./gfb/system/sel_off.gfb", 500, 40, 0x203040);
    WritePicture(fs, "./gfb/system/sel_on.gfb", 500, 40, 0x806020);
    WritePicture(fs, "./gfb/bg/clock2.gfb", 800, 600, 0, 255, true);
    CEngine& e = *engine_;
    e.SetSysString("$select_offbmp", "./gfb/system/sel_off.gfb");
    e.SetSysString("$select_onbmp", "./gfb/system/sel_on.gfb");
    e.SetSysString("$select_fontsize", "20");
    e.SetSysString("$select_color", "16777215");
    e.SetSysString("$select_width", "500");
    e.SetSysString("$select_height", "40");
    e.SetSysString("$Print_fontname", Utf8ToSjis("ＭＳ ゴシック").c_str());
    e.SetSysString("$sys_skiplock", "0");
    // The message window's three buttons come first in a game; choices must leave them alone.
    for (int id = 0; id < 3; ++id) {
      auto b = std::make_unique<CInputButton>(e.gfx.screen.get());
      b->id = id;
      e.input.list.Insert(std::move(b));
    }
  }

  // The pointer moves onto (x, y), and a frame later the button there is clicked.
  void ClickAt(int x, int y) {
    engine_->InputMouseMove(x, y);
    Frame();
    engine_->InputClick(x, y);
    Frame();
  }
  std::vector<int> WidgetIds() {
    std::vector<int> ids;
    for (int i = 0; i < engine_->input.list.Count(); ++i) ids.push_back(engine_->input.list.At(i)->id);
    return ids;
  }
  CInput* Widget(int id) { return engine_->input.list.FindId(id); }
  std::string Global(const std::string& name) { return engine_->GetScopeVar(0, name); }
  bool Ran(const std::string& line) {
    for (const std::string& r : ran_)
      if (r == line) return true;
    return false;
  }
  size_t RanAt(const std::string& line) {
    for (size_t i = 0; i < ran_.size(); ++i)
      if (ran_[i] == line) return i;
    return std::string::npos;
  }

  BoxRecorder boxes_;
};

}  // namespace sce::test
