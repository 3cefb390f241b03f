// The player's settings file: the accessibility values, one line per bad
// value with the rest kept, and a file named on the command line that is missing.
#include <gtest/gtest.h>

#include "shell/UserSettings.h"
#include "support/TestSupport.h"

namespace sce {
namespace {

// Goes through a real file, as the loader takes a path. The temporary folder lives only for this
// call, so the settings returned have to stand on their own.
UserSettings Load(const std::string& text, std::vector<std::string>& errors) {
  test::TempDir dir("settings");
  test::WriteText(dir / "settings.toml", text);
  return LoadUserSettings(dir / "settings.toml", errors);
}

TEST(UserSettings, AccessibilityValues) {
  struct Case {
    const char* text;
    bool limitFlashes;
    double textScale;
    const char* error;  // a part of the one error line, or ""
  };
  // The rows pin both ends of the text scale: 1 and 1.5 are accepted, 0.9 and 1.6 are refused and
  // leave 1.0. A whole number will do for a scale, but 1 will not do for true.
  const Case cases[] = {
      {"", false, 1.0, ""},
      {"[accessibility]\nlimit_flashes = true\ntext_scale = 1.25\n", true, 1.25, ""},
      {"[accessibility]\ntext_scale = 1\n", false, 1.0, ""},
      {"[accessibility]\ntext_scale = 1.5\n", false, 1.5, ""},
      {"[accessibility]\ntext_scale = 1.6\n", false, 1.0, "'accessibility.text_scale' must be a number from 1.0"},
      {"[accessibility]\ntext_scale = 0.9\n", false, 1.0, "'accessibility.text_scale'"},
      {"[accessibility]\ntext_scale = \"big\"\n", false, 1.0, "'accessibility.text_scale'"},
      {"[accessibility]\nlimit_flashes = 1\n", false, 1.0, "'accessibility.limit_flashes' must be true or false"},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so the count of one below cannot include an earlier row's error.
    std::vector<std::string> errors;
    UserSettings s = Load(c.text, errors);
    EXPECT_EQ(s.limitFlashes, c.limitFlashes) << c.text;
    EXPECT_DOUBLE_EQ(s.textScale, c.textScale) << c.text;
    if (*c.error) {
      ASSERT_EQ(errors.size(), 1u) << c.text;
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty()) << c.text;
    }
  }
}

TEST(UserSettings, EveryBadValueIsToldAndTheGoodOnesKept) {
  std::vector<std::string> errors;
  // Three values are bad here: scale 99, text_scale 3 and the mute key NOPE. They are mixed with
  // good ones in the same tables, so a loader that gave up on a table at its first error would
  // lose limit_flashes or the F9 binding.
  UserSettings s = Load("scale = 99\nfullscreen = true\n[accessibility]\ntext_scale = 3\nlimit_flashes = true\n"
                        "[keys]\nmute = \"NOPE\"\nscreenshot = \"F9\"\n",
                        errors);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("'scale'"), std::string::npos);
  EXPECT_FALSE(s.scale.has_value());
  EXPECT_TRUE(s.fullscreen);
  EXPECT_TRUE(s.limitFlashes);
  EXPECT_DOUBLE_EQ(s.textScale, 1.0);
  // F9 has to arrive as key code 120 although the binding before it was refused.
  EXPECT_EQ(s.keys.ForKey(120), PlayerAction::kScreenshot);
}

TEST(UserSettings, AMissingFileIsAFaultOnlyWhenNamed) {
  test::TempDir dir("settings_missing");
  std::vector<std::string> errors;
  // Both calls share one list: it must still be empty after the first, so the single error at the
  // end belongs to the call whose last argument is true.
  LoadUserSettings(dir / "none.toml", errors);
  EXPECT_TRUE(errors.empty());
  LoadUserSettings(dir / "none.toml", errors, true);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("none.toml: cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace sce
