#include <gtest/gtest.h>

#include <limits>

#include "graphics/timer/Timer.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce {
namespace {

struct Clock {
  HeadlessPlatform p{HeadlessOptions{}};
  uint32_t t0 = p.TimeGetTime();
  void At(uint32_t ms) { p.Sleep(t0 + ms - p.TimeGetTime()); }  // forward only
};

struct ValueCase {
  int start, end, duration;
  uint32_t at;
  int value;
  bool finished;
};

TEST(TimerTest, ValueOverTime) {
  const ValueCase cases[] = {
      {0, 255, 1000, 0, 0, false},
      {0, 255, 1000, 500, 127, false},  // truncated, not rounded
      {0, 255, 1000, 999, 254, false},
      {0, 255, 1000, 1000, 255, true},
      {0, 255, 1000, 60000, 255, true},
      {510, 0, 1000, 500, 255, false},
      {510, 0, 1000, 998, 1, false},
      {510, 0, 1000, 999, 0, true},  // 0.51 truncates to 0, which ends a decreasing timer
      {0, 1, 0, 0, 0, false},
      {0, 1, 0, 1, 1, true},     // duration 0 behaves as 1 ms
      {0, 10, -5, 1, 10, true},  // so does a negative one, which would otherwise never end
      {100, 200, 400, 100, 125, false},
      {-100, 100, 200, 150, 50, false},
  };
  for (const auto& c : cases) {
    Clock clock;
    CTimer t(clock.p);
    t.Init(1, c.start, c.end);
    t.SetDuration(c.duration);
    t.StartNow();
    clock.At(c.at);
    SCOPED_TRACE(testing::Message() << c.start << "->" << c.end << " over " << c.duration << " at " << c.at);
    EXPECT_EQ(t.GetValue(), c.value);
    EXPECT_EQ(t.IsFinished() != 0, c.finished);
    EXPECT_EQ(t.IsRunning(), !c.finished);
    EXPECT_EQ(t.IsReversed() != 0, c.end < c.start);
  }
}

TEST(TimerTest, UnstartedReportsStartValueAndResetReturnsToIdle) {
  Clock clock;
  CTimer t(clock.p);
  t.Init(1, 64, 192);
  clock.At(5000);
  EXPECT_EQ(t.GetValue(), 64);
  EXPECT_FALSE(t.IsFinished());
  t.StartNow();
  clock.At(6000);
  EXPECT_TRUE(t.IsFinished());
  EXPECT_EQ(t.GetValue(), 192);
  t.Reset();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.GetValue(), 64);
  // Reverse exchanges the ends: the same timer now runs down.
  t.Reverse(1);
  t.SetDuration(100);
  t.StartNow();
  clock.At(6050);
  EXPECT_EQ(t.GetValue(), 128);
}

TEST(TimerTest, PauseDoesNotCount) {
  Clock clock;
  CTimer t(clock.p);
  t.Init(1, 0, 100);
  t.SetDuration(1000);
  t.StartNow();
  clock.At(300);
  EXPECT_EQ(t.GetValue(), 30);
  t.Pause();
  clock.At(500);
  t.Pause();  // pausing again keeps the first stamp
  clock.At(800);
  EXPECT_TRUE(t.IsPaused());
  EXPECT_EQ(t.GetValue(), 30);
  t.Resume();
  EXPECT_FALSE(t.IsPaused());
  EXPECT_EQ(t.GetValue(), 30);
  clock.At(1000);
  EXPECT_EQ(t.GetValue(), 50);
  clock.At(1499);
  EXPECT_FALSE(t.IsFinished());
  clock.At(1500);
  EXPECT_TRUE(t.IsFinished());
}

TEST(TimerTest, Skip) {
  struct Case {
    bool skippable, started, paused;
    int result, value;
    bool finished;
  } cases[] = {
      {true, true, false, 1, 10, true},
      {false, true, false, 0, 2, false},
      {true, false, false, 0, 0, false},
      {true, true, true, 1, 2, false},  // paused: reported, not moved
  };
  for (const auto& c : cases) {
    Clock clock;
    CTimer t(clock.p);
    t.Init(1, 0, 10);
    t.SetDuration(100);
    t.SetSkippable(c.skippable);
    if (c.started) t.StartNow();
    clock.At(25);
    t.GetValue();
    if (c.paused) t.Pause();
    SCOPED_TRACE(testing::Message() << c.skippable << c.started << c.paused);
    EXPECT_EQ(t.Skip(), c.result);
    EXPECT_EQ(t.GetValue(), c.value);
    EXPECT_EQ(t.IsFinished() != 0, c.finished);
  }
}

TEST(TimerTest, RepeatsClearBlockingAtTheLastFinish) {
  Clock clock;
  CTimer t(clock.p);
  t.Init(1, 0, 1);
  t.SetBlocking(1);
  t.Finish();  // repeats -1: never clears
  EXPECT_EQ(t.IsBlocking(), 1);
  t.SetRepeats(2);
  for (int finish = 1; finish <= 3; ++finish) {
    // Once the count is used up, a restart keeps the fired flag, so end actions do not run again.
    t.SetFired(1);
    t.StartNow();
    EXPECT_EQ(t.HasFired(), finish == 3 ? 1 : 0) << finish;
    t.Finish();
    EXPECT_EQ(t.IsBlocking(), finish == 3 ? 0 : 1) << finish;
  }
}

TEST(VariableTimerTest, StepsThroughFramesWithoutDrift) {
  Clock clock;
  CVariableTimer t(clock.p);
  t.Init(1, 0, 1);
  const int steps[] = {100, 200, 50};
  t.SetSteps(3, steps);
  EXPECT_EQ(t.Duration(), 351);
  t.StartNow();
  struct Read {
    uint32_t at;
    int value;
  } reads[] = {{99, 0}, {100, 1}, {299, 1}, {300, 2}, {349, 2}, {350, 2}};
  for (auto r : reads) {
    clock.At(r.at);
    EXPECT_EQ(t.GetValue(), r.value) << r.at;
  }
  EXPECT_TRUE(t.IsFinished());
  EXPECT_EQ(t.GetValue(), 1);  // finished: the end value

  // One step per call, and each step time is added to the previous one: a
  // read 10 ms late does not push the following steps back.
  CVariableTimer late(clock.p);
  late.Init(1, 0, 1);
  late.SetSteps(3, steps);
  clock.At(1000);
  late.StartNow();
  clock.At(1000 + 310);
  EXPECT_EQ(late.GetValue(), 1);
  EXPECT_EQ(late.GetValue(), 2);
  clock.At(1000 + 349);
  EXPECT_FALSE(late.IsFinished());
  clock.At(1000 + 350);
  EXPECT_TRUE(late.IsFinished());
}

TEST(VariableTimerTest, PauseMovesTheNextStep) {
  Clock clock;
  CVariableTimer t(clock.p);
  t.Init(1, 0, 1);
  const int steps[] = {100, 100, 100};
  t.SetSteps(3, steps);
  t.StartNow();
  clock.At(50);
  t.Pause();
  clock.At(1000);
  EXPECT_EQ(t.GetValue(), 0);
  t.Resume();
  clock.At(1049);
  EXPECT_EQ(t.GetValue(), 0);
  clock.At(1050);
  EXPECT_EQ(t.GetValue(), 1);
}

}  // namespace
}  // namespace sce

namespace sce {
namespace {

TEST(TimerTest, TheMostNegativeRepeatCountDoesNotWrap) {
  // Scripts hand repeat counts through unchecked; counting down must stay defined.
  Clock clock;
  CTimer t(clock.p);
  t.SetRepeats(std::numeric_limits<int>::min());
  t.Finish();
  t.Finish();
  EXPECT_EQ(t.Repeats(), std::numeric_limits<int>::min());
  t.SetRepeats(2);
  t.Finish();
  EXPECT_EQ(t.Repeats(), 1);
}

}  // namespace
}  // namespace sce
