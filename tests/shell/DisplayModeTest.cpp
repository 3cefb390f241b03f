// Switching the display mode: $sys_crt follows the request, the platform's
// full-screen switch does the work, and a failed switch says so and keeps the
// new setting so that the next toggle tries the other way.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Engine.h"
#include "shell/Texts.h"

namespace sce {
namespace {

class SwitchingPlatform : public HeadlessPlatform {
 public:
  SwitchingPlatform() : HeadlessPlatform(HeadlessOptions{}) {}
  bool SetFullscreen(bool on) override {
    ++switches;
    return works && HeadlessPlatform::SetFullscreen(on);
  }
  bool works = true;
  int switches = 0;
  std::vector<std::string> boxes;

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string&, const std::string& text, MessageBoxKind) override {
    boxes.push_back(SjisToUtf8(text));
    return MessageBoxAnswer::Ok;
  }
};

TEST(DisplayMode, SetCrtSwitchesOnceAndAFailureIsReported) {
  SwitchingPlatform p;
  p.CreateMainWindow("sce");
  CEngine engine(p, EngineOptions{});
  engine.SetSysVar("$sys_crt", "0");
  engine.SetCRT(1);
  EXPECT_TRUE(p.IsFullscreen());
  EXPECT_EQ(engine.GetSysVar("$sys_crt"), "1");
  engine.SetCRT(1);  // no change asked: nothing happens
  EXPECT_EQ(p.switches, 1);
  engine.ToggleDisplayMode();
  EXPECT_FALSE(p.IsFullscreen());
  EXPECT_EQ(engine.GetSysVar("$sys_crt"), "0");
  EXPECT_TRUE(p.boxes.empty());

  p.works = false;
  engine.SetCRT(1);
  EXPECT_FALSE(p.IsFullscreen());
  EXPECT_EQ(engine.GetSysVar("$sys_crt"), "1");
  EXPECT_EQ(p.boxes, std::vector<std::string>{texts::kDisplayModeFailed});
}

}  // namespace
}  // namespace sce
