/*
 * Checks three helpers on plain values, with no engine or platform set up: one rewrites the
 * position in a saved AddLayer line, one finds the size marker in a picture path, and one gives
 * half of a width's growth under a zoom.
 */
#include <gtest/gtest.h>

#include "graphics/actions/SaveLine.h"

namespace sce {
namespace {

// The third and fourth fields are replaced; without a comma after the fourth, the line comes back
// unchanged.
TEST(SaveLineTest, ReplacePosition) {
  struct Case {
    const char* line;
    int x, y;
    const char* expected;
  } cases[] = {
      {"AddLayer(3,./gfb/wm_a.gfb,100,0,0,0,0,DRAW_ALPHA)", 67, -50,
       "AddLayer(3,./gfb/wm_a.gfb,67,-50,0,0,0,DRAW_ALPHA)"},
      {"AddLayer(0,bg.gfb,0,0,0,0,0,DRAW_NORMAL)", 12345, 7, "AddLayer(0,bg.gfb,12345,7,0,0,0,DRAW_NORMAL)"},
      {"AddLayer(1,a,b,c,d)", 1, 2, "AddLayer(1,a,1,2,d)"},
      {"AddLayer(1,a,b,c)", 1, 2, "AddLayer(1,a,b,c)"},
      {"", 1, 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceLinePosition(c.line, c.x, c.y), c.expected) << c.line;
}

TEST(SaveLineTest, SizeMarker) {
  EXPECT_EQ(FindSizeMarker("AddLayer(1,./gfb/ch/wm_a.gfb"), 19u);
  // Searched marker by marker, not by position.
  EXPECT_EQ(FindSizeMarker("x/wl_a/ws_b"), 6u);
  EXPECT_EQ(FindSizeMarker("x/wm_a/wl_b"), 1u);
  EXPECT_EQ(FindSizeMarker("AddLayer(1,./gfb/ch/w_a.gfb"), std::string::npos);
}

// Half the growth, less one: 117 percent of 400 is 468, and 68 / 2 - 1 = 33.
TEST(SaveLineTest, ZoomHalfGrowth) {
  struct Case {
    int e, w, expected;
  } cases[] = {{117, 400, 33},  {117, 600, 50}, {100, 800, -1}, {100, 600, -1},
               {200, 800, 399}, {120, 300, 29}, {84, 400, -33}, {86, 600, -43}};
  for (const auto& c : cases) EXPECT_EQ(ZoomHalfGrowth(c.e, c.w), c.expected) << c.e << " " << c.w;
}

}  // namespace
}  // namespace sce
