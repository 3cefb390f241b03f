// A game whose extras tables in sce.toml are wrong stops at start: one line
// naming the file, the key and what was expected, exit code 2. A right one
// starts (and here ends at once, having no script).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/TestSupport.h"

namespace sce::test {
namespace {

// Each case pairs a fragment of configuration with the complaint it must cause. The fixture builds
// a small game folder around the fragment, runs the headless binary on it and hands back exit code
// and standard error, which the tests compare. Nothing is parsed in this process, so the real
// start-up path is what gets checked.
struct Case {
  const char* toml;
  const char* line;  // what standard error says, after "sce: "
};

// Limits in the messages follow from the fragment itself: two slots make 1 the highest index, so
// small_slots = [2] fails, and two files call for two shows. In "$k0705" the prefix index is 07,
// one past the last of the seven prefixes.
const Case kCases[] = {
    {"[gallery]\nslots = \"eva00_\"\n", "sce.toml: key 'gallery.slots' must be an array"},
    {"[gallery]\nslots = [\"eva00_\", 7]\n", "sce.toml: key 'gallery.slots[1]' must be a string"},
    {"[gallery]\nslots = [\"eva00_\"]\nsmal_slots = [0]\n",
     "sce.toml: key 'gallery.smal_slots' must be left out: the keys known here are slots, small_slots, fixed, "
     "overlay, scroll"},
    {"[gallery]\nslots = [\"eva00_\", \"eva01_\"]\nsmall_slots = [2]\n",
     "sce.toml: key 'gallery.small_slots[0]' must be an integer from 0 to 1"},
    {"[gallery]\nslots = [\"eva00_\"]\n[[gallery.fixed]]\nprefix = \"evz00_\"\nfiles = [\"evz00_01.gfb\"]\nshows = "
     "[1]\n",
     "sce.toml: key 'gallery.fixed[0].prefix' must be the prefix of a slot in gallery.slots"},
    {"[gallery]\nslots = [\"eva00_\"]\n[[gallery.fixed]]\nprefix = \"eva00_\"\nfiles = [\"a\", \"b\"]\nshows = [1]\n",
     "sce.toml: key 'gallery.fixed[0].shows' must be an array of 2 elements"},
    {"[recollection]\nprefixes = [\"scene_co\"]\npages = []\n",
     "sce.toml: key 'recollection.prefixes' must be an array of 7 elements"},
    {"[recollection]\nprefixes = [\"scene_co\", \"scene_aa\", \"scene_bb\", \"scene_cc\", \"scene_dd\", \"scene_ee\", "
     "\"scene_ff\"]\npages = [[\"$k0705\"], [], [], [], [], []]\n",
     "sce.toml: key 'recollection.pages[0][0]' must be a flag whose prefix index is below 7"},
    {"[second_title]\ndesignated = 7\n", "sce.toml: key 'second_title.designated' must be an integer from 1 to 6"},
    {"[second_title]\ndesignated = 6\n[[second_title.heroine]]\nkey = \"aoi\"\n",
     "sce.toml: key 'second_title.heroine' must be an array of 6 elements"},
};

class ExtrasConfig : public ::testing::Test {
 protected:
  RunResult Start(const std::string& toml) {
    const std::string game = dir_ / "game";
    // One test calls this repeatedly on the same folder, so nothing from the previous case may
    // remain.
    std::filesystem::remove_all(game);
    WriteText(game + "/system.sce", "SetSysParam($sys_dispeff, 1);\r\n");
    // The voice tables come first and stay the same, leaving the fragment as the only varying
    // part. It must open with its own table header, or its keys would fall into [system_voice].
    WriteText(game + "/sce.toml",
              "[voice]\nkeys = [\"\", \"\", \"\", \"\", \"\", \"\"]\n[system_voice]\n"
              "characters = [\"a\", \"b\", \"c\", \"d\", \"e\", \"f\"]\npurposes = [\"p\", \"q\"]\n" +
                  toml);
    return RunProgram({SceBinary(), "--headless", "--game", game, "--until", "1000"});
  }
  TempDir dir_{"extras_config"};
};

TEST_F(ExtrasConfig, AWrongTableStopsAtStartNamingTheKey) {
  for (const Case& c : kCases) {
    RunResult r = Start(c.toml);
    EXPECT_EQ(r.exitCode, 2) << c.toml;
    // The whole text is compared, so a second complaint would fail too.
    EXPECT_EQ(r.stderrText, std::string("sce: ") + c.line + "\n") << c.toml;
  }
}

TEST_F(ExtrasConfig, RightTablesStartTheGame) {
  // Index 1 is the highest that two slots allow.
  RunResult r = Start(
      "[gallery]\nslots = [\"eva00_\", \"eva01_\"]\nsmall_slots = [1]\n[[gallery.overlay]]\nshow = 2\n"
      "anime_prefix = \"./gfb/ev/ani\"\nanime_at = [10, 20]\nanime_frames = \"4:100\"\n");
  EXPECT_NE(r.exitCode, 2) << r.stderrText;
  EXPECT_EQ(r.stderrText.find("sce.toml"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace sce::test
