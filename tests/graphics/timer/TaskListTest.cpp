#include <gtest/gtest.h>

#include "graphics/timer/TaskList.h"
#include "platform/headless/HeadlessPlatform.h"

namespace sce {
namespace {

struct Sink : TaskActionSink {
  std::vector<std::string> lines;
  std::vector<CAction> widgetActions;
  void WidgetAction(const CAction& a) override { widgetActions.push_back(a); }
  void ScriptLine(const std::string& l) override { lines.push_back(l); }
};

class TaskListTest : public testing::Test {
 protected:
  void At(uint32_t ms) { p.Sleep(t0 + ms - p.TimeGetTime()); }
  std::shared_ptr<CTimer> Task(int id, int start, int end, int ms, bool blocking = false) {
    auto t = std::make_shared<CTimer>(p);
    t->Init(id, start, end);
    t->SetDuration(ms);
    t->SetBlocking(blocking);
    return t;
  }
  // The Wait command's task: blocking, releasing itself at its end.
  std::shared_ptr<CTimer> AddWait(int ms, bool skippable) {
    auto t = Task(list.NextId(), 0, 1, ms, true);
    t->SetSkippable(skippable);
    t->AddAction(1, t->Id(), task::kRelease);
    list.Add(t);
    t->StartNow();
    return t;
  }

  HeadlessPlatform p{HeadlessOptions{}};
  uint32_t t0 = p.TimeGetTime();
  CTaskList list;
  Sink sink;
};

TEST_F(TaskListTest, NextIdAndIndexOf) {
  EXPECT_EQ(list.NextId(), 0);
  for (int id : {3, 7, 1}) list.Add(Task(id, 0, 1, 1));
  EXPECT_EQ(list.NextId(), 8);
  EXPECT_EQ(list.IndexOf(7), 1);
  EXPECT_EQ(list.IndexOf(5), -1);
  EXPECT_EQ(list.ApplyAction(CAction{1, 5, task::kRestart, {}}), 0);  // unknown ids are ignored
}

TEST_F(TaskListTest, WaitBlocksUntilItsEndThenReleasesItself) {
  AddWait(500, false);
  EXPECT_TRUE(list.Update(&sink));
  At(499);
  EXPECT_TRUE(list.Update(&sink));
  At(500);
  // Blocking is read before the finish is seen: this iteration still waits.
  EXPECT_TRUE(list.Update(&sink));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Update(&sink));
}

TEST_F(TaskListTest, ClickSkipsOnlySkippableTasks) {
  for (bool skippable : {false, true}) {
    list.Clear();
    AddWait(500, skippable);
    At(100);
    list.SkipFrom();
    list.Update(&sink);
    EXPECT_EQ(list.Count(), skippable ? 0 : 1) << skippable;
  }
}

TEST_F(TaskListTest, RestartActionRunsForever) {
  auto t = Task(0, 0, 100, 100, true);
  t->AddAction(1, 0, task::kRestart);
  list.Add(t);
  t->StartNow();
  for (uint32_t ms = 10; ms <= 1000; ms += 10) {
    At(ms);
    EXPECT_TRUE(list.Update(&sink));
  }
  EXPECT_TRUE(t->IsRunning());
  At(1050);
  EXPECT_EQ(t->GetValue(), 50);
}

TEST_F(TaskListTest, PingPongWithOneRepeatStopsUnblocked) {
  auto t = Task(0, 0, 10, 100, true);
  t->SetRepeats(1);
  t->AddAction(1, 0, task::kPingPong);
  list.Add(t);
  t->StartNow();
  At(50);
  list.Update(&sink);
  EXPECT_EQ(t->GetValue(), 5);
  At(100);
  EXPECT_TRUE(list.Update(&sink));  // the forward run ends and turns round
  At(130);
  EXPECT_EQ(t->GetValue(), 7);  // on the way back
  At(200);
  EXPECT_TRUE(list.Update(&sink));  // the backward run ends: blocking cleared
  EXPECT_FALSE(list.Update(&sink));
  At(400);
  list.Update(&sink);
  EXPECT_FALSE(t->IsRunning());
  EXPECT_EQ(t->GetValue(), 0);
  EXPECT_EQ(list.Count(), 1);  // not released: it stays
}

TEST_F(TaskListTest, EndActionsRunOnceInOrderAndReachEveryReceiver) {
  auto other = Task(1, 0, 1, 1, true);
  auto t = Task(0, 0, 1, 10);
  t->AddAction(2, 105, 3);
  t->AddCommand("Print(done)");
  t->AddAction(1, 1, task::kUnblock);
  t->AddAction(7, 0, 0);  // unknown kinds are ignored by every receiver
  list.Add(t);
  list.Add(other);
  t->StartNow();
  At(10);
  EXPECT_TRUE(list.Update(&sink));  // other was blocking when it was read
  EXPECT_FALSE(list.Update(&sink));
  list.Update(&sink);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0], "Print(done)");
  ASSERT_EQ(sink.widgetActions.size(), 1u);
  EXPECT_EQ(sink.widgetActions[0].target, 105);
  EXPECT_EQ(sink.widgetActions[0].value, 3);
}

TEST_F(TaskListTest, PauseUpTo) {
  for (int id = 0; id < 4; ++id) {
    list.Add(Task(id, 0, 1000, 1000));
    list.At(id)->StartNow();
  }
  list.PauseUpTo(2);
  EXPECT_EQ(list.PausedCount(), 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.At(i)->IsPaused(), i <= 2) << i;
  list.PauseUpTo(0);  // the first timer's id resumes everything
  EXPECT_EQ(list.PausedCount(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(list.At(i)->IsPaused()) << i;
  list.PauseUpTo(3);
  list.PauseUpTo(42);  // an unknown id too
  EXPECT_EQ(list.PausedCount(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(list.At(i)->IsPaused()) << i;
}

TEST_F(TaskListTest, SkipLeavesPausedFrontAlone) {
  for (int id = 0; id < 3; ++id) {
    auto t = Task(id, 0, 10, 1000);
    t->SetSkippable(1);
    list.Add(t);
    t->StartNow();
  }
  list.PauseUpTo(1);
  list.SkipFrom();
  EXPECT_FALSE(list.At(0)->IsFinished());
  EXPECT_FALSE(list.At(1)->IsFinished());
  EXPECT_TRUE(list.At(2)->IsFinished());
}

TEST_F(TaskListTest, SharedTimerIsDeletedOnceByWhoeverLetsGoLast) {
  // Held by a combine and by the list; the combine goes first (it flags the
  // timer for release), the list deletes it once it has finished.
  std::shared_ptr<CTimer> held = Task(0, 0, 1, 100, true);
  std::weak_ptr<CTimer> watch = held;
  list.Add(held);
  held->StartNow();
  held->SetRelease(1);
  held.reset();
  list.Update(&sink);
  EXPECT_FALSE(watch.expired());
  At(100);
  list.Update(&sink);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(list.Count(), 0);

  // A timer the list released early stays valid for the combine that holds it.
  held = Task(1, 0, 1, 10);
  held->AddAction(1, 1, task::kRelease);
  list.Add(held);
  held->StartNow();
  At(200);
  list.Update(&sink);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(held->GetValue(), 1);
}

}  // namespace
}  // namespace sce
