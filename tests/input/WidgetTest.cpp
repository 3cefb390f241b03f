// The state machines of the widget classes, frame by frame.
#include <gtest/gtest.h>

#include <cctype>

#include "WidgetFixture.h"
#include "input/WidgetCommands.h"

namespace sce::test {
namespace {

// Right and bottom are exclusive, so this is 40 x 30 pixels. The table's inside point (110, 110)
// lies in it and the outside point (300, 300) does not.
constexpr Rect kRect{100, 100, 140, 130};
// The picture of state k is layer 1000 + k, which lets a test check visibility by indexing with
// the state.
constexpr int kFirstLayer = 1000;
enum Where { kOut, kIn };
enum Act { kNone, kClick, kEnter };

struct Step {
  Where where;
  Act act;
  int state;        // expected afterwards
  // An "L" number names the action list, not the state: a reselecting click leaves a four-image
  // button in state 3 but runs L5. An empty string means nothing may run in that frame.
  const char* ran;  // script lines run in the frame, comma-joined
};

// The image count changes the behaviour as well as the look. With three images a selected button
// stays in state 2 under the pointer; with four it goes to state 3.
struct TransitionCase {
  const char* name;
  int type;  // 0 button, 1 toggle, 2 alpha-shaped
  int images;
  std::vector<Step> steps;
};

class ButtonTransitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(ButtonTransitions, FollowTheTable) {
  const TransitionCase& c = GetParam();
  WidgetFixture f;
  // The arms return different pointer types. They combine because the plain button in the last arm
  // is a base of the other two.
  CInput* w = c.type == 1   ? f.AddButton<CInputToggleButton>(1, kFirstLayer, kRect, c.images)
              : c.type == 2 ? f.AddButton<CInputARGBButton>(1, kFirstLayer, kRect, c.images)
                            : f.AddButton(1, kFirstLayer, kRect, c.images);
  // All steps drive the same widget, so each expected state depends on the steps before it and
  // rows cannot be reordered on their own.
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    int x = s.where == kIn ? 110 : 300, y = s.where == kIn ? 110 : 300;
    f.list.MouseMove(x, y);
    // Input has to be queued before Frame(), which processes it and then resets the click, so a
    // click lasts one frame at most.
    if (s.act == kClick) f.list.Click(x, y);
    if (s.act == kEnter) f.list.Key(13);
    f.Frame();
    SCOPED_TRACE(testing::Message() << c.name << ", step " << i);
    EXPECT_EQ(w->state, s.state);
    EXPECT_EQ(f.Ran(), s.ran);
    // Exactly the picture of the state is shown (none when it has none).
    for (int k = 0; k < c.images; ++k) EXPECT_EQ(f.Visible(kFirstLayer + k), k == w->state) << "layer " << k;
  }
}

// To read a row, take the four-image button: the click gives state 2 and L2, the next frame with
// the pointer still inside gives 3 and L3, and leaving returns to 2 without running anything.
INSTANTIATE_TEST_SUITE_P(
    Widgets, ButtonTransitions,
    ::testing::Values(
        TransitionCase{"three images: hover and leave", 0, 3, {{kIn, kNone, 1, "L1"}, {kOut, kNone, 0, "L0"}}},
        TransitionCase{"three images: click selects once, no selected-hover picture",
                       0,
                       3,
                       {{kIn, kNone, 1, "L1"},
                        {kIn, kClick, 2, "L2"},
                        {kIn, kNone, 2, ""},
                        {kOut, kNone, 2, ""},
                        {kIn, kNone, 2, ""},
                        // selected but not hovered: a click inside runs the reselect list
                        {kIn, kClick, 2, "L5"}}},
        TransitionCase{"Enter activates the hovered button", 0, 3, {{kIn, kNone, 1, "L1"}, {kIn, kEnter, 2, "L2"}}},
        TransitionCase{"Enter does nothing without hover", 0, 3, {{kOut, kEnter, 0, ""}}},
        TransitionCase{"four images: reselect while selected and hovered",
                       0,
                       4,
                       {{kIn, kNone, 1, "L1"},
                        {kIn, kClick, 2, "L2"},
                        {kIn, kNone, 3, "L3"},
                        {kIn, kClick, 3, "L5"},
                        {kIn, kClick, 3, "L5"},
                        {kOut, kNone, 2, ""},
                        {kIn, kNone, 3, "L3"}}},
        TransitionCase{"four-image toggle flips on every activation",
                       1,
                       4,
                       {{kIn, kNone, 1, "L1"},
                        {kIn, kClick, 2, "L2"},
                        {kIn, kNone, 3, "L3"},
                        {kOut, kNone, 2, ""},
                        {kIn, kNone, 3, "L3"},
                        {kIn, kClick, 0, "L0"},
                        {kIn, kNone, 1, "L1"},
                        {kOut, kNone, 0, ""},
                        {kIn, kNone, 1, "L1"},
                        {kIn, kEnter, 2, "L2"}}},
        TransitionCase{"three-image toggle stays on",
                       1,
                       3,
                       {{kIn, kNone, 1, "L1"},
                        {kIn, kClick, 2, "L2"},
                        {kIn, kNone, 2, ""},
                        {kIn, kClick, 2, ""},
                        {kOut, kNone, 2, ""},
                        {kIn, kEnter, 2, ""}}},
        TransitionCase{"alpha-shaped: reactivation returns to selected silently",
                       2,
                       4,
                       {{kIn, kNone, 1, "L1"},
                        {kIn, kClick, 2, "L2"},
                        {kIn, kNone, 3, "L3"},
                        {kIn, kClick, 2, ""},
                        {kIn, kNone, 3, "L3"}}},
        TransitionCase{"alpha-shaped: no reselect list",
                       2,
                       3,
                       {{kIn, kNone, 1, "L1"}, {kIn, kClick, 2, "L2"}, {kIn, kClick, 2, ""}, {kOut, kNone, 2, ""}}}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so "three images:
      // hover" becomes "three_images__hover". Two titles that differ only in punctuation would
      // collide, and gtest rejects duplicate names.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(AlphaShapedButton, HitsOnlyOpaquePixelsAndFindsAnInnerHotSpot) {
  WidgetFixture f;
  // Opaque in the left half of a 20 x 20 picture only.
  auto leftHalf = [](int x, int) { return x < 10; };
  // On screen the opaque columns are 200 to 209. At x = 215 the picture column is 15, which is
  // transparent.
  auto* w = f.AddButton<CInputARGBButton>(1, kFirstLayer, {200, 200, 220, 220}, 3, leftHalf);
  f.MoveAndFrame(215, 205);  // inside the rectangle, transparent
  EXPECT_EQ(w->state, 0);
  f.MoveAndFrame(205, 205);
  EXPECT_EQ(w->state, 1);
  // Click() is called without MouseMove(), so the pointer stays at (205, 205) and keeps the hover
  // while the click point alone misses.
  f.list.Click(215, 205);  // hovered, but the click lands on a transparent pixel
  f.Frame();
  EXPECT_EQ(w->state, 1);
  f.ClickFrame(209, 219);  // the opaque corner pixel
  EXPECT_EQ(w->state, 2);
  // The hot spot: scanning from the top right, the first opaque pixel with
  // four opaque neighbours is column 8 of the second line.
  EXPECT_EQ(w->GetPosition(), (InputPoint{208, 201}));

  // With no opaque pixel the scan finds nothing, and the position falls back to one pixel right of
  // the left edge and two above the bottom: 300 + 1 and 320 - 2.
  auto* empty = f.AddButton<CInputARGBButton>(2, 1100, {300, 300, 320, 320}, 3, [](int, int) { return false; });
  EXPECT_EQ(empty->GetPosition(), (InputPoint{301, 318}));
  // In a picture two rows high no pixel has neighbours both above and below, so the scan cannot
  // succeed here either. Only a point inside the rectangle is required.
  auto* tiny = f.AddButton<CInputARGBButton>(3, 1200, {400, 400, 403, 402}, 3);
  InputPoint p = tiny->GetPosition();
  EXPECT_TRUE((Rect{400, 400, 403, 402}).Contains(p.x, p.y));
}

TEST(Button, NoClickIsNoClickEvenAcrossTheCorner) {
  WidgetFixture f;
  // The rectangle reaches below zero so that it contains (-1, -1), the point that stands for no
  // click. Otherwise the click would miss anyway and the test would prove nothing.
  auto* w = f.AddButton(1, kFirstLayer, {-10, -10, 30, 30}, 3);
  f.MoveAndFrame(5, 5);
  f.Frame();
  EXPECT_EQ(w->state, 1);
  f.ClickFrame(-1, -1);  // the pointer at (-1, -1) hovers it; there is still no click
  EXPECT_EQ(w->state, 1);
}

TEST(ButtonDisable, VanishesWithoutPictureAndComesBackOnCommand8) {
  WidgetFixture f;
  auto* w = f.AddButton(7, kFirstLayer, kRect, 3);
  // Creating and showing the layer may already have marked it, so the mark is cleared to make the
  // later dirty area come from the disable command alone.
  f.screen.FindLayer(kFirstLayer)->ClearDirty();
  // The first number, 2, marks a widget action and the second is the widget's id. State and
  // pictures change at once, while the L4 script line waits for the next frame.
  f.list.HandleAction({2, 7, CInputList::kCmdDisable, {}});
  EXPECT_EQ(w->state, 4);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(f.Visible(kFirstLayer + k));
  EXPECT_EQ(f.screen.FindLayer(kFirstLayer)->Dirty(), kRect) << "nothing takes its place: its area is drawn again";
  f.Frame();
  EXPECT_EQ(f.Ran(), "L4");
  f.ClickFrame(110, 110);
  EXPECT_EQ(w->state, 4);
  EXPECT_EQ(f.Ran(), "");
  // Select and toggle cannot leave state 4 without a state-4 picture.
  f.list.HandleAction({2, 7, CInputList::kCmdSelect, {}});
  f.list.HandleAction({2, 7, CInputList::kCmdToggle, {}});
  EXPECT_EQ(w->state, 4);
  f.list.HandleAction({2, 7, CInputList::kCmdNormal, {}});
  EXPECT_EQ(w->state, 0);
  EXPECT_TRUE(f.Visible(kFirstLayer));
  // The pointer is still at (110, 110) from the click. Moving it away keeps the button from
  // hovering, so the L0 queued by the command is what runs.
  f.MoveAndFrame(300, 300);
  EXPECT_EQ(f.Ran(), "L0");
}

TEST(ButtonDisable, WithFifthPictureShowsIt) {
  WidgetFixture f;
  auto* w = f.AddButton(7, kFirstLayer, kRect, 5);
  f.list.HandleAction({2, 7, CInputList::kCmdDisable, {}});
  EXPECT_TRUE(f.Visible(kFirstLayer + 4));
  // With a state-4 picture select works again.
  f.list.HandleAction({2, 7, CInputList::kCmdSelect, {}});
  EXPECT_EQ(w->state, 2);
}

TEST(WidgetCommands, TableOfStatesAndCommands) {
  struct Case {
    int from, command, to;
  };
  // Some rows are easy to get wrong: toggling from 3 gives 2, not 0; hovering a selected button
  // gives 3; a disabled one ignores hover; and the unknown command 99 changes nothing.
  const Case cases[] = {
      {0, 11, 2}, {1, 11, 2}, {2, 11, 0}, {3, 11, 2}, {0, 10, 2}, {3, 8, 0},
      {2, 12, 4}, {4, 8, 0},  {0, 9, 1},  {2, 9, 3},  {4, 9, 4},  {1, 99, 1},
  };
  for (const Case& c : cases) {
    // Five images give every state a picture, so no transition is refused for lack of one. A new
    // fixture for each row keeps the cases independent.
    WidgetFixture f;
    auto* w = f.AddButton(3, kFirstLayer, kRect, 5);
    w->SetState(c.from);
    f.list.HandleAction({2, 3, c.command, {}});
    EXPECT_EQ(w->state, c.to) << "from " << c.from << " command " << c.command;
    f.list.HandleAction({1, 3, CInputList::kCmdRelease, {}});  // not a widget action
    f.list.HandleAction({2, 4, CInputList::kCmdRelease, {}});  // no such widget
    EXPECT_FALSE(w->removed);
  }
}

TEST(WidgetCommands, ReleaseDeletesAfterTheFrameAndUnblocks) {
  WidgetFixture f;
  auto* w = f.AddButton(3, kFirstLayer, kRect, 3);
  w->blocking = 1;
  EXPECT_EQ(f.Frame(), 1);
  // Release only marks the widget and lifts its blocking. It stays in the list until the next
  // Frame(), so w can be read here but not after that frame.
  f.list.HandleAction({2, 3, CInputList::kCmdRelease, {}});
  EXPECT_TRUE(w->removed);
  EXPECT_EQ(w->blocking, 0);
  EXPECT_EQ(f.list.Count(), 1);
  EXPECT_EQ(f.Frame(), 0);
  EXPECT_EQ(f.list.Count(), 0);
}

// A vertical and a horizontal bar, dragged past both ends.
struct BarCase {
  const char* name;
  Rect track;
  int thumbW, thumbH;
};

class BarDrag : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarDrag, StopsExactlyAtTheEnds) {
  const BarCase& c = GetParam();
  WidgetFixture f;
  auto* bar = f.AddBar(50, 1500, c.track, c.thumbW, c.thumbH, 60);
  bool vertical = c.track.Height() > c.track.Width();
  EXPECT_EQ(bar->vertical, vertical ? 1 : 0);
  CLayer* thumb = f.screen.FindLayer(1500);
  CLayer* other = f.screen.FindLayer(1501);
  // The fixed 5 keeps the pointer inside the track across its width, so both orientations can
  // share the steps below.
  auto at = [&](int along) {  // a pointer position along the bar's axis
    return vertical ? InputPoint{c.track.left + 5, along} : InputPoint{along, c.track.top + 5};
  };
  int start = vertical ? c.track.top : c.track.left;
  int end = vertical ? c.track.bottom : c.track.right;
  auto thumbStart = [&](CLayer* l) { return vertical ? l->Placement().top : l->Placement().left; };

  InputPoint p = at(start + 5);
  f.MoveAndFrame(p.x, p.y);
  EXPECT_EQ(bar->state, 1);
  EXPECT_EQ(f.Ran(), "L1");
  EXPECT_TRUE(other->IsVisible());
  // The drag needs a frame of its own with the button down over the thumb before the pointer moves
  // away.
  f.MoveAndFrame(p.x, p.y, true);  // press on the thumb: the drag starts
  p = at(end + 200);
  f.MoveAndFrame(p.x, p.y, true);
  // Both cases have a track from 100 to 400 and a thumb 30 long, so it stops at 370 after 270
  // pixels of travel, although the pointer is at 600.
  EXPECT_EQ(thumbStart(other), end - (vertical ? c.thumbH : c.thumbW));
  // The hidden picture moves along with the shown one, so a change of state does not make the
  // thumb jump.
  EXPECT_EQ(thumbStart(thumb), thumbStart(other));
  EXPECT_EQ(bar->value, 60);
  EXPECT_EQ(f.Ran(), "L2");
  p = at(end + 250);
  f.MoveAndFrame(p.x, p.y, true);  // further out: nothing moves, nothing runs
  EXPECT_EQ(bar->value, 60);
  EXPECT_EQ(f.Ran(), "");
  p = at(1);
  f.MoveAndFrame(p.x, p.y, true);
  EXPECT_EQ(thumbStart(other), start);
  EXPECT_EQ(bar->value, 0);
  EXPECT_EQ(f.Ran(), "L2");
  f.MoveAndFrame(p.x, p.y, false);  // released
  EXPECT_EQ(vertical ? bar->anchorY : bar->anchorX, 0);
  // The thumb is back at the start and covers 30 pixels, so this point is on the track but off the
  // thumb.
  p = at(start + 100);
  f.MoveAndFrame(p.x, p.y, false);  // moving without the button does not drag
  EXPECT_EQ(bar->value, 0);
}

INSTANTIATE_TEST_SUITE_P(Widgets, BarDrag,
                         ::testing::Values(BarCase{"vertical", {700, 100, 720, 400}, 20, 30},
                                           BarCase{"horizontal", {100, 500, 400, 520}, 30, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bar, TrackClicksAndKeysPage) {
  WidgetFixture f;
  // The thumb can travel 300 - 30 = 270 pixels, equal to the maximum, so one value is one pixel
  // and a page of 10 moves the top from 100 to 110.
  auto* bar = f.AddBar(50, 1500, {700, 100, 720, 400}, 20, 30, 270);
  f.ClickFrame(710, 300);  // below the thumb
  EXPECT_EQ(f.screen.FindLayer(1500)->Placement().top, 110);
  EXPECT_EQ(bar->value, 10);
  // The thumb now covers 110 to 139, so 105 is above it and pages back.
  f.ClickFrame(710, 105);  // above it
  EXPECT_EQ(bar->value, 0);
  f.ClickFrame(710, 125);  // on it
  EXPECT_EQ(bar->value, 0);
  // Keys move a hovered bar but run none of its actions.
  f.MoveAndFrame(710, 200);
  f.list.Key(39);
  f.Frame();
  EXPECT_EQ(bar->value, 10);
  EXPECT_EQ(f.Ran(), "");
  f.list.Key(109);
  f.Frame();
  EXPECT_EQ(bar->value, 0);
}

TEST(Bar, ValueToOffsetRoundsToTheTrack) {
  WidgetFixture f;
  auto* bar = f.AddBar(50, 1500, {100, 500, 400, 520}, 30, 20, 7);
  for (int v = 0; v <= 7; ++v) {
    // The offset is relative to where the thumb is now, which is why the loop need not return to
    // the start between values.
    bar->MoveBy(bar->ValueToOffset(v));
    EXPECT_EQ(bar->value, v);
    // One value is 270 / 7, about 38.57 pixels. Value 1 rounds to 39 and value 2 to 77, and each
    // must read back as the same value.
    EXPECT_EQ(f.screen.FindLayer(1500)->Placement().left, 100 + static_cast<int>(v * 270.0L / 7 + 0.5L));
  }
}

TEST(TextBar, RewritesItsRedrawCommand) {
  WidgetFixture f;
  auto* bar = f.AddBar<CInputTextBar>(100, 1500, {700, 100, 720, 400}, 20, 30, 60);
  f.Frame();
  // The 100 is the bar's id and the last argument a change in value, not a target.
  MoveBar(f.list, -1, 100, 50);
  EXPECT_EQ(bar->value, 50);
  f.Frame();
  // The three numbers are the old value, the new value and the rows to draw: 60 - 50 leaves 10.
  EXPECT_EQ(f.Ran(), "DrawBackText(0,50,10)");
  MoveBar(f.list, -1, 100, -20);
  f.Frame();
  // From 30 there are 60 - 30 = 30 rows left, but no more than 19 are asked for.
  EXPECT_EQ(f.Ran(), "DrawBackText(50,30,19)");
}

}  // namespace
}  // namespace sce::test
