// The widget list: order, overlap, leaving, keyboard navigation and the
// commands that address widgets.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "input/WidgetCommands.h"

namespace sce::test {
namespace {

std::vector<int> Ids(const CInputList& list) {
  std::vector<int> ids;
  for (int i = 0; i < list.Count(); ++i) ids.push_back(list.At(i)->id);
  return ids;
}

TEST(InputList, InsertKeepsIdOrder) {
  struct Case {
    std::vector<int> inserted;
    std::vector<int> order;  // insertion numbers in list order
  };
  const Case cases[] = {
      {{3, 1, 2}, {1, 2, 0}},            // a smaller id than every other goes to the front
      {{5, 5, 5}, {2, 1, 0}},            // equal ids: the newest first
      {{1, 4, 4, 2}, {0, 3, 2, 1}},      // among equals and between
      {{100, 101, 0, 1}, {2, 3, 0, 1}},  // the message window's small ids below a page's
  };
  for (const Case& c : cases) {
    CInputList list;
    for (size_t n = 0; n < c.inserted.size(); ++n) {
      auto w = std::make_unique<CInputButton>(nullptr);
      w->id = c.inserted[n];
      w->blocking = static_cast<int>(n);  // marks the insertion
      list.Insert(std::move(w));
    }
    std::vector<int> order;
    for (int i = 0; i < list.Count(); ++i) order.push_back(list.At(i)->blocking);
    EXPECT_EQ(order, c.order);
  }
}

TEST(InputList, NextIdSkipsRemovedWidgetsAtTheEnd) {
  WidgetFixture f;
  EXPECT_EQ(f.list.NextId(), 0);
  f.AddButton(100, 1500, {0, 0, 10, 10}, 3);
  auto* last = f.AddButton(101, 1503, {0, 0, 10, 10}, 3);
  EXPECT_EQ(f.list.NextId(), 102);
  last->Release(1);
  EXPECT_EQ(f.list.NextId(), 101);
  EXPECT_EQ(f.list.IndexOfLayer(f.screen.FindLayer(1500)), 0);
  EXPECT_EQ(f.list.IndexOfLayer(f.screen.FindLayer(1501)), -1);
}

TEST(InputList, OverlapKeepsTheHoverOnTheHigherPicture) {
  // Which button is listed first does not matter; the layer id does.
  for (bool lowerFirst : {true, false}) {
    WidgetFixture f;
    CInputButton* low = f.AddButton(lowerFirst ? 1 : 2, 1000, {0, 0, 100, 100}, 3);
    CInputButton* high = f.AddButton(lowerFirst ? 2 : 1, 1010, {50, 50, 150, 150}, 3);
    f.MoveAndFrame(75, 75);
    EXPECT_EQ(high->state, 1) << lowerFirst;
    EXPECT_EQ(low->state, 0) << lowerFirst;
    EXPECT_TRUE(f.Visible(1000));
    EXPECT_FALSE(f.Visible(1001));
    f.MoveAndFrame(25, 25);  // only the low one
    EXPECT_EQ(low->state, 1);
    EXPECT_EQ(high->state, 0);
  }
}

TEST(InputList, LeaveActionRunsOnceWhenThePointerLeavesEveryWidget) {
  WidgetFixture f;
  f.AddButton(1, 1000, {0, 0, 100, 100}, 3);
  f.AddButton(2, 1003, {200, 0, 300, 100}, 3);
  f.list.AddLeaveAction("left");
  EXPECT_EQ(f.list.LeaveWidget()->id, 3);
  EXPECT_EQ(f.list.At(2), f.list.LeaveWidget());
  f.MoveAndFrame(50, 50);
  EXPECT_EQ(f.Ran(), "L1");
  f.MoveAndFrame(250, 50);  // from one widget to the other: not a leave
  EXPECT_EQ(f.Ran(), "L1,L0");
  f.MoveAndFrame(500, 500);
  EXPECT_EQ(f.Ran(), "left,L0");  // the leave widget is last in the list, so first to run
  f.MoveAndFrame(510, 500);
  EXPECT_EQ(f.Ran(), "");
  f.list.RemoveLeaveWidget();
  EXPECT_EQ(f.list.Count(), 2);
  EXPECT_EQ(f.list.LeaveWidget(), nullptr);
}

TEST(InputList, ArrowsCycleOverEnabledWidgetsFromBase) {
  WidgetFixture f;
  f.AddButton(1, 1000, {0, 0, 10, 10}, 3);
  f.AddButton(2, 1003, {100, 0, 110, 10}, 3)->SetState(widget::kDisabled);
  f.AddButton(3, 1006, {200, 0, 210, 10}, 3);
  f.AddButton(4, 1009, {300, 0, 310, 10}, 3);
  struct Step {
    int key;
    int pointerX;
  };
  // From no focus: forwards starts at base, backwards at the last widget.
  const Step steps[] = {{39, 0}, {40, 200}, {98, 300}, {102, 0}, {37, 300}, {38, 200}, {100, 0}, {104, 300}};
  for (const Step& s : steps) {
    f.list.Key(s.key);
    f.Frame();
    EXPECT_EQ(f.list.pointer.x, s.pointerX) << "key " << s.key;
    EXPECT_EQ(f.list.key, 0);
  }
  // The hover follows in the next frame; a mouse move forgets the focus.
  f.Frame();
  EXPECT_EQ(f.list.At(3)->state, 1);
  f.MoveAndFrame(500, 500);
  EXPECT_EQ(f.list.focusIndex, -1);
  f.list.Key(37);
  f.Frame();
  EXPECT_EQ(f.list.pointer.x, 300);

  f.list.base = 2;  // a page covers the first two
  f.list.focusIndex = -1;
  for (int expected : {200, 300, 200}) {
    f.list.Key(39);
    f.Frame();
    EXPECT_EQ(f.list.pointer.x, expected);
  }
}

TEST(InputList, NavigationStartsAtTheHoveredWidgetAndStopsAtTheLeaveWidget) {
  WidgetFixture f;
  f.AddButton(1, 1000, {0, 0, 10, 10}, 3);
  f.AddButton(2, 1003, {100, 0, 110, 10}, 3);
  f.list.AddLeaveAction("left");
  f.MoveAndFrame(5, 5);
  f.list.Key(39);
  f.Frame();
  EXPECT_EQ(f.list.pointer, (InputPoint{100, 0}));
  f.list.Key(39);
  f.Frame();
  EXPECT_EQ(f.list.pointer, (InputPoint{-1, -1}));
  f.Frame();
  EXPECT_EQ(f.Ran(), "left,L0");
}

TEST(InputList, FrozenWidgetsBelowBase) {
  WidgetFixture f;
  auto* below = f.AddButton(1, 1000, {0, 0, 100, 100}, 3);
  auto* above = f.AddButton(100, 1500, {0, 0, 100, 100}, 3);
  below->blocking = 1;
  f.list.base = 1;
  EXPECT_EQ(f.MoveAndFrame(50, 50), 0);
  EXPECT_EQ(below->state, 0);
  EXPECT_EQ(above->state, 1);
  below->Release(1);
  f.Frame();
  EXPECT_EQ(f.list.Count(), 2);  // waits until base drops
  f.list.base = 0;
  f.Frame();
  EXPECT_EQ(f.list.Count(), 1);
  // A new game clears the list while a page still holds base up.
  f.list.base = 1;
  f.list.AddLeaveAction("left");
  f.list.Clear();
  EXPECT_EQ(f.list.LeaveWidget(), nullptr);
  auto* fresh = f.AddButton(1, 1600, {0, 0, 100, 100}, 3);
  f.MoveAndFrame(60, 60);
  EXPECT_EQ(fresh->state, 1);
}

TEST(InputList, ActionsOfOneEventComeFromOneList) {
  // The usual click list: a script line, then "back to normal" on itself.
  WidgetFixture f;
  auto* w = f.AddButton(5, 1000, {0, 0, 100, 100}, 3);
  w->AddAction(2, 2, 5, CInputList::kCmdNormal);
  w->AddScriptAction(0, "second L0");
  f.MoveAndFrame(50, 50);
  f.ClickFrame(50, 50);
  EXPECT_EQ(f.Ran(), "L2");
  EXPECT_EQ(w->state, 0);
  EXPECT_EQ(w->changed, 0);
}

TEST(InputList, ClickGoesToTheWidgetKeepingTheHover) {
  WidgetFixture f;
  auto* a = f.AddButton(1, 1000, {0, 0, 100, 100}, 3);
  auto* b = f.AddButton(2, 1003, {0, 0, 100, 100}, 3);
  f.MoveAndFrame(50, 50);
  // b, processed first, takes the hover; a is put back.
  f.list.Click(50, 50);
  f.list.Process();
  EXPECT_FALSE(f.list.HasClick());
  EXPECT_EQ(b->state, 2);
  EXPECT_EQ(a->state, 0);
}

TEST(WidgetCommands, SetBtnStatusRangeIsHalfOpen) {
  for (bool quiet : {false, true}) {
    WidgetFixture f;
    for (int id = 2; id <= 8; ++id) f.AddButton(id, 1000 + 5 * id, {0, 0, 10, 10}, 3)->SetState(2);
    f.list.FindId(4)->SetState(widget::kDisabled);
    f.Frame();
    SetButtonStatus(f.list, 0, 5, 3, 7, quiet);
    std::vector<int> states;
    for (int id = 2; id <= 8; ++id) states.push_back(f.list.FindId(id)->state);
    EXPECT_EQ(states, (std::vector<int>{2, 0, 4, 2, 0, 2, 2}));
    f.Frame();
    EXPECT_EQ(f.Ran(), quiet ? "" : "L0,L0");
  }
  WidgetFixture f;
  f.AddButton(1, 1000, {0, 0, 10, 10}, 3);
  SetButtonStatus(f.list, 4, -1, -2147483647, 2147483647, false);  // a huge range is no loop
  EXPECT_EQ(f.list.FindId(1)->state, 4);
}

TEST(WidgetCommands, DeleteInputStopsAtAMissingId) {
  WidgetFixture f;
  f.AddButton(5, 1000, {0, 0, 10, 10}, 3);
  f.AddButton(6, 1010, {0, 0, 10, 10}, 3);
  DeleteInputs(f.list, &f.screen, {5, 9, 6});
  EXPECT_TRUE(f.list.FindId(5)->removed);
  EXPECT_FALSE(f.list.FindId(6)->removed);
  for (int l = 1000; l < 1003; ++l) EXPECT_EQ(f.screen.FindLayer(l), nullptr);
  EXPECT_NE(f.screen.FindLayer(1010), nullptr);
  f.Frame();
  EXPECT_EQ(Ids(f.list), (std::vector<int>{6}));
}

TEST(WidgetCommands, UnHookKeepsTheMessageWindowButtons) {
  WidgetFixture f;
  for (int id = 0; id <= 4; ++id) f.AddButton(id, 1000 + 3 * id, {0, 0, 10, 10}, 3);
  UnHookInputs(f.list, &f.screen);
  f.Frame();
  EXPECT_EQ(Ids(f.list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(f.screen.FindLayer(1009), nullptr);
  EXPECT_NE(f.screen.FindLayer(1006), nullptr);
}

TEST(WidgetCommands, MoveBarClampsAndResetsTheButton) {
  struct Case {
    int start, steps, value;
    const char* ran;
  };
  const Case cases[] = {
      {10, 100, 60, "L2"}, {10, -10, 0, "L2"}, {10, -30, 0, "L2"}, {60, 5, 60, ""}, {0, -1, 0, ""}, {10, 15, 25, "L2"},
  };
  for (const Case& c : cases) {
    WidgetFixture f;
    auto* bar = f.AddBar<CInputTextBar>(100, 1500, {700, 100, 720, 400}, 20, 30, 60);
    auto* button = f.AddButton(101, 1502, {0, 0, 10, 10}, 3);
    button->SetState(2);
    bar->MoveBy(bar->ValueToOffset(c.start));
    f.Frame();
    f.ran.clear();
    MoveBar(f.list, 101, 100, c.steps);
    EXPECT_EQ(bar->value, c.value) << c.start << " + " << c.steps;
    EXPECT_EQ(button->state, 0);
    f.Frame();
    // The text bar's moved action was rewritten; only its presence matters here.
    bool movedRan = false;
    for (const auto& line : f.ran) movedRan |= line.rfind("DrawBackText", 0) == 0;
    EXPECT_EQ(movedRan, *c.ran != 0) << c.start << " + " << c.steps;
  }
  // Not a bar: only the button is reset.
  WidgetFixture f;
  auto* a = f.AddButton(1, 1000, {0, 0, 10, 10}, 3);
  auto* b = f.AddButton(2, 1003, {0, 0, 10, 10}, 3);
  a->SetState(2);
  b->SetState(2);
  MoveBar(f.list, 1, 2, 5);
  EXPECT_EQ(a->state, 0);
  EXPECT_EQ(b->state, 2);
  MoveBar(f.list, 2, 99, 5);  // no such bar: nothing at all
  EXPECT_EQ(b->state, 2);
}

TEST(InputList, RemovedLayerBehindAWidgetIsOnlyMissing) {
  WidgetFixture f;
  auto* w = f.AddButton(1, 1000, {0, 0, 100, 100}, 3);
  f.screen.RemoveLayer(1001);
  f.MoveAndFrame(50, 50);
  EXPECT_EQ(w->state, 0);  // no hover picture any more: the hover is refused
  f.screen.RemoveLayer(1000);
  f.ClickFrame(50, 50);
  EXPECT_EQ(w->state, 0);
  EXPECT_EQ(w->GetPosition(), (InputPoint{-1, -1}));
}

}  // namespace
}  // namespace sce::test
