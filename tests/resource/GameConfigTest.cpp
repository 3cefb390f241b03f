// The sce.toml reader: typed values by dotted key, and errors that name the
// key and what it should hold.
#include <gtest/gtest.h>

#include "support/GameDir.h"
#include "platform/FileSystem.h"
#include "resource/GameConfig.h"

namespace sce {
namespace {

const char* const kToml = R"(
title = "Sample"
[voice]
keys = ["ak", "bk", "ck", "dk", "ek", "fk"]
[gallery]
slots = [3, 5, 8]
wide = true
count = 12
mixed = [1, "two"]
)";

TEST(GameConfig, TypedGettersAndErrorsNamingTheKey) {
  GameConfig c;
  ASSERT_TRUE(c.Parse(kToml));
  EXPECT_EQ(c.String("title"), "Sample");
  EXPECT_EQ(c.Int("gallery.count"), 12);
  EXPECT_EQ(c.Bool("gallery.wide"), true);
  // The second argument is the exact number of elements required; asking for 7 of the six voice
  // keys below is an error.
  EXPECT_EQ(c.Ints("gallery.slots", 3), (std::vector<int64_t>{3, 5, 8}));
  EXPECT_EQ(c.Strings("voice.keys", 6)->at(5), "fk");
  // A table name counts as present, not just a key that holds a value.
  EXPECT_TRUE(c.Has("voice"));
  EXPECT_FALSE(c.Has("voice.missing"));

  // Each getter reports whether it returned a value, which lets getters of different types share
  // one table.
  struct Case {
    std::function<bool(GameConfig&)> get;
    const char* error;
  };
  // Values are not converted between types: the integer 12 is refused both as a string and as a
  // boolean. An array request fails on a single wrong element, as with "two" in gallery.mixed, and
  // the message states a count only when the caller gave one.
  const Case cases[] = {
      {[](GameConfig& g) { return g.String("voice.none").has_value(); }, "sce.toml: missing key 'voice.none'"},
      {[](GameConfig& g) { return g.Int("title").has_value(); }, "sce.toml: key 'title' must be an integer"},
      {[](GameConfig& g) { return g.String("gallery.count").has_value(); },
       "sce.toml: key 'gallery.count' must be a string"},
      {[](GameConfig& g) { return g.Bool("gallery.count").has_value(); },
       "sce.toml: key 'gallery.count' must be true or false"},
      {[](GameConfig& g) { return g.Strings("voice.keys", 7).has_value(); },
       "sce.toml: key 'voice.keys' must be an array of 7 strings"},
      {[](GameConfig& g) { return g.Ints("gallery.mixed").has_value(); },
       "sce.toml: key 'gallery.mixed' must be an array of integers"},
      {[](GameConfig& g) { return g.Strings("title").has_value(); },
       "sce.toml: key 'title' must be an array of strings"},
  };
  // All cases share one config, so every failure must replace the previous error text; the exact
  // comparison would catch leftovers.
  for (const Case& k : cases) {
    EXPECT_FALSE(k.get(c));
    EXPECT_EQ(c.Error(), k.error);
  }
}

TEST(GameConfig, MalformedOrMissingFilesSayWhereAndWhat) {
  test::GameDir dir;
  FileSystem fs;
  GameConfig c;
  // Nothing has been written to the directory yet, so this is the unreadable file case.
  EXPECT_FALSE(c.Load(fs, "sce.toml"));
  EXPECT_EQ(c.Error(), "sce.toml: cannot be read");
  dir.Write("sce.toml", std::string("[voice]\nkeys = [\"a\", \n\n[broken\n"));
  EXPECT_FALSE(c.Load(fs, "sce.toml"));
  EXPECT_FALSE(c.Loaded());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(c.Error().rfind("sce.toml:", 0), 0u) << c.Error();
  EXPECT_NE(c.Error().find(":4:"), std::string::npos) << c.Error();
  // A failed load exposes no values, even from the part before the error.
  EXPECT_FALSE(c.String("voice.keys").has_value());
  dir.Write("sce.toml", std::string(kToml));
  // The same object is loaded again after its failure, so an earlier error must not block a later
  // success.
  ASSERT_TRUE(c.Load(fs, "sce.toml"));
  EXPECT_EQ(c.Int("gallery.count"), 12);
}

}  // namespace
}  // namespace sce

namespace sce {
namespace {

TEST(GameConfig, NonAsciiOutsideStringsAndCommentsIsRefusedWithItsPlace) {
  struct Case {
    const char* text;
    const char* error;  // "" when it parses
  };
  // Columns count from 1: in the last case the opening quote is at 5, the escaped backslash at 7
  // and 8, the closing quote at 9, and the stray character at 11. That backslash pair must not be
  // taken as escaping the quote. The accepted cases cover comments, both quote styles, their
  // multi-line forms and a leading byte order mark; the last case also has a quoted key outside
  // ASCII.
  const Case cases[] = {
      {"a = 1 \xC2\xA1\n", "t.toml:1:7: a character outside ASCII may stand only in a string or a comment"},
      {"[t]\n\xC3\xA9 = 1\n", "t.toml:2:1: a character outside ASCII may stand only in a string or a comment"},
      {"a = \"\xC3\xA9\" # \xC3\xA9\nb = '\xC3\xA9'\n", ""},
      {"a = \"\"\"x\\\"\xC3\xA9\n\xC3\xA9\"\"\"\nb = '''\n\xC3\xA9'''\n", ""},
      {"\xEF\xBB\xBF" "a = \"x\"\n", ""},
      {"\"\xC3\xA9\" = 1\nb = \"q\\\\\" \xC3\xA9\n", "t.toml:2:11: a character outside ASCII may stand only in a string or a comment"},
  };
  for (const Case& c : cases) {
    GameConfig config;
    bool ok = config.Parse(c.text, "t.toml");
    EXPECT_EQ(ok, *c.error == 0) << c.text << " -> " << config.Error();
    if (*c.error) {
      EXPECT_EQ(config.Error(), c.error) << c.text;
    }
  }
}

}  // namespace
}  // namespace sce
