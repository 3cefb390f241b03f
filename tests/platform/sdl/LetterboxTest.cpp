// Placement of the picture in windows of any size, and the mouse mapping back.
#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"

namespace sce {
namespace {

TEST(Letterbox, PlacesThePictureCentredWithItsAspect) {
  struct Case {
    int w, h, scale;
    Rect dest;
    bool smooth;
  };
  const Case cases[] = {
      {800, 600, 0, {0, 0, 800, 600}, false},        // exact: no filtering at all
      {1600, 1200, 0, {0, 0, 1600, 1200}, true},     // fit uses linear filtering
      {1000, 600, 0, {100, 0, 900, 600}, false},     // bars left and right, picture at 1:1
      {800, 700, 0, {0, 50, 800, 650}, false},       // bars above and below
      {1280, 1024, 0, {0, 32, 1280, 992}, true},     // a 5:4 screen
      {700, 500, 2, {16, 0, 683, 500}, true},        // integer mode, smaller than 1x: smooth fit
      {1700, 1300, 1, {50, 50, 1650, 1250}, false},  // integer mode: largest whole factor (2)
      {2500, 1900, 2, {50, 50, 2450, 1850}, false},  // 3x
      {1, 1, 0, {0, 0, 1, 1}, true},                 // degenerate but never empty
  };
  for (const auto& c : cases) {
    Letterbox b = ComputeLetterbox(c.w, c.h, c.scale);
    EXPECT_EQ(b.dest, c.dest) << c.w << "x" << c.h << " scale " << c.scale << ": " << b.dest.left << "," << b.dest.top
                              << "," << b.dest.right << "," << b.dest.bottom;
    EXPECT_EQ(b.smooth, c.smooth) << c.w << "x" << c.h;
  }
  EXPECT_TRUE(ComputeLetterbox(0, 600, 0).dest.IsEmpty());
}

TEST(Letterbox, MapsPictureRectanglesToTheWindow) {
  struct Case {
    int w, h, scale;
    Rect picture, window;
  };
  const Case cases[] = {
      {800, 600, 0, {100, 200, 300, 230}, {100, 200, 300, 230}},
      {1700, 1300, 1, {100, 200, 300, 230}, {250, 450, 650, 510}},  // 2x at (50, 50)
      {1100, 600, 0, {0, 0, 800, 600}, {150, 0, 950, 600}},
      {1000, 750, 0, {1, 1, 2, 2}, {1, 1, 3, 3}},  // 1.25x: rounded outwards
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureToWindow(ComputeLetterbox(c.w, c.h, c.scale), c.picture), c.window) << c.w << "x" << c.h;
}

TEST(Letterbox, MapsWindowPointsToPicturePixels) {
  struct Case {
    int w, h, scale, wx, wy;
    bool inside;
    int px, py;
  };
  const Case cases[] = {
      {1700, 1300, 1, 50, 50, true, 0, 0},  // first pixel of a 2x picture
      {1700, 1300, 1, 51, 51, true, 0, 0},  // still the same picture pixel
      {1700, 1300, 1, 52, 53, true, 1, 1},         {1700, 1300, 1, 1649, 1249, true, 799, 599},
      {1700, 1300, 1, 1650, 700, false, 799, 325},  // right bar: clamped
      {1700, 1300, 1, 49, 60, false, 0, 5},         // left bar
      {1000, 600, 0, 100, 0, true, 0, 0},          {1000, 600, 0, 899, 599, true, 799, 599},
      {1000, 600, 0, 99, 300, false, 0, 300},      {1280, 1024, 0, 640, 31, false, 400, 0},  // top bar
      {1280, 1024, 0, 640, 512, true, 400, 300},
  };
  for (const auto& c : cases) {
    Letterbox b = ComputeLetterbox(c.w, c.h, c.scale);
    int px = -1, py = -1;
    EXPECT_EQ(WindowToPicture(b, c.wx, c.wy, px, py), c.inside) << c.wx << "," << c.wy;
    EXPECT_EQ(px, c.px) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(py, c.py) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
  }
}

}  // namespace
}  // namespace sce
