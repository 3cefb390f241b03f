// The translation table's file form: what is written reads back, and a bad
// table is refused with the line of its first fault.
#include <gtest/gtest.h>

#include "translation/TranslationTable.h"

namespace sce::translation {
namespace {

const std::string kHead = std::string(kHeader) + "\n";

// The texts hold the characters that would break a tab-separated line: tab, backslash, line feed
// and carriage return. In the translation a backslash stands right before a tab, so an escaped
// backslash followed by an escaped tab has to be told apart from other pairings.
Row SampleRow() {
  Row r;
  r.script = "sce/start.sce";
  r.offset = 120;
  r.line = 7;
  r.item = 2;
  r.hash = 0x0123456789ABCDEFull;
  r.original = "a\tb\\c\nd\re";
  r.translation = "Hello, \\world\\\tand\nmore";
  return r;
}

TEST(TranslationTable, WhatIsWrittenReadsBackWithTabsLineEndsAndBackslashes) {
  std::vector<Row> written = {SampleRow(), SampleRow()};
  // The second row covers the Print item and an empty last column, where the line ends right after
  // a tab.
  written[1].item = kPrintItem;
  written[1].translation.clear();
  const std::string file = WriteTable(written);
  EXPECT_EQ(file.substr(0, kHead.size()), kHead);
  // One header and two rows make 3. The sample texts contain line feeds themselves, so a raw one
  // in the output would raise the count.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3) << "one line per row";

  std::vector<Row> read;
  std::string error;
  ASSERT_TRUE(ReadTable(file, "t.tsv", read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read[i].script, written[i].script);
    EXPECT_EQ(read[i].offset, written[i].offset);
    EXPECT_EQ(read[i].line, written[i].line);
    EXPECT_EQ(read[i].item, written[i].item);
    EXPECT_EQ(read[i].hash, written[i].hash);
    EXPECT_EQ(read[i].original, written[i].original);
    EXPECT_EQ(read[i].translation, written[i].translation);
    EXPECT_EQ(read[i].tableLine, int(i) + 2);
  }
}

TEST(TranslationTable, AnEditorsByteOrderMarkCrLfAndEmptyLinesAreAccepted) {
  const std::string file = "\xEF\xBB\xBF" + std::string(kHeader) +
                           "\r\n\r\nsce/a.sce\t5\t1\tprint\t00000000000000ff\t\xE3\x81\x82\tHi\r\n\n";
  std::vector<Row> rows;
  std::string error;
  ASSERT_TRUE(ReadTable(file, "t.tsv", rows, error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].translation, "Hi");
  EXPECT_EQ(rows[0].hash, 0xFFu);
  EXPECT_EQ(rows[0].tableLine, 3);
}

TEST(TranslationTable, ABadTableIsRefusedNamingFileAndLine) {
  // A valid row of seven columns. Put before a faulty one, it moves the expected line number down
  // by one.
  const std::string good = "sce/a.sce\t5\t1\tprint\t00000000000000ff\tx\ty\n";
  struct Case {
    const char* what;
    std::string file;
    std::string error;  // the start of the message
  };
  const std::vector<Case> cases = {
      {"no header", good, "t.tsv:1: not a translation table"},
      {"empty file", "", "t.tsv:0: empty"},
      {"six columns", kHead + good + "sce/a.sce\t5\t1\tprint\t00000000000000ff\tx\n", "t.tsv:3: 6 columns, 7"},
      {"eight columns", kHead + "sce/a.sce\t5\t1\tprint\t00000000000000ff\tx\ty\tz\n", "t.tsv:2: 8 columns"},
      {"bad escape", kHead + good + good + "sce/a.sce\t5\t1\tprint\t00000000000000ff\tx\ty\\q\n",
       "t.tsv:4: a backslash"},
      {"backslash at the end", kHead + "sce/a.sce\t5\t1\tprint\t00000000000000ff\tx\\\ty\n", "t.tsv:2: a backslash"},
      {"invalid UTF-8", kHead + good + "sce/a.sce\t5\t1\tprint\t00000000000000ff\tx\t\x82\xA0\n",
       "t.tsv:3: not UTF-8"},
      {"overlong UTF-8", kHead + "sce/a.sce\t5\t1\tprint\t00000000000000ff\tx\t\xC0\xAF\n", "t.tsv:2: not UTF-8"},
      {"offset not a number", kHead + "sce/a.sce\t-5\t1\tprint\t00000000000000ff\tx\ty\n", "t.tsv:2: the offset"},
      {"offset too large", kHead + "sce/a.sce\t2147483648\t1\tprint\t00000000000000ff\tx\ty\n",
       "t.tsv:2: the offset"},
      {"line not a number", kHead + "sce/a.sce\t5\tl1\tprint\t00000000000000ff\tx\ty\n", "t.tsv:2: the line"},
      {"unknown item", kHead + "sce/a.sce\t5\t1\tchoice0\t00000000000000ff\tx\ty\n", "t.tsv:2: the item"},
      {"short hash", kHead + "sce/a.sce\t5\t1\tprint\tff\tx\ty\n", "t.tsv:2: the hash"},
      {"hash not hex", kHead + "sce/a.sce\t5\t1\tprint\t00000000000000fg\tx\ty\n", "t.tsv:2: the hash"},
      {"no script", kHead + "\t5\t1\tprint\t00000000000000ff\tx\ty\n", "t.tsv:2: no script"},
  };
  for (const Case& c : cases) {
    // The vector starts with a row in it, so the emptiness check below fails if ReadTable merely
    // leaves its output untouched on an error.
    std::vector<Row> rows = {SampleRow()};
    std::string error;
    EXPECT_FALSE(ReadTable(c.file, "t.tsv", rows, error)) << c.what;
    // Just the start of the message is compared, so the wording after the expected part may change
    // freely.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
    EXPECT_TRUE(rows.empty()) << c.what << ": nothing of a bad table is kept";
  }
}

TEST(TranslationTable, ScriptKeysIgnoreCaseDotSlashAndBackslashes) {
  // The table and the running scripts may spell one path differently; both must come to the same
  // key, or a lookup would miss its row.
  EXPECT_EQ(ScriptKey("./sce/Start.SCE"), "sce/start.sce");
  EXPECT_EQ(ScriptKey("sce\\start.sce"), "sce/start.sce");
  EXPECT_EQ(ScriptKey("system.sce"), "system.sce");
  // A Shift-JIS name comes out as UTF-8 ("あ.sce"); a UTF-8 one stays.
  EXPECT_EQ(ScriptKey("./\x82\xA0.sce"), "\xE3\x81\x82.sce");
  EXPECT_EQ(ScriptKey("\xE3\x81\x82.sce"), "\xE3\x81\x82.sce");
}

TEST(TranslationTable, HashesAreFnv1aIn16HexDigits) {
  // The empty text gives the 64-bit FNV-1a starting value itself, as no byte is mixed in. A change
  // of the hash function would make the hashes in existing tables stop matching.
  EXPECT_EQ(HashText(TextHash("")), "cbf29ce484222325");
  EXPECT_EQ(HashText(TextHash("a")), "af63dc4c8601ec8c");
  EXPECT_NE(TextHash("\x82\xA0"), TextHash("\x82\xA2"));
}

TEST(TranslationTable, TheOverlayFindsTranslatedPlacesAndLeavesOutWhatShiftJisCannotHold) {
  // The four copies share script, hash, offset 120 and item 2; the lines below change what sets
  // them apart. Rows 0 and 1 stay at one offset and differ by item, rows 2 and 3 move to 300 and
  // 400.
  std::vector<Row> rows(4, SampleRow());
  rows[0].translation = "Good morning.";
  rows[1].item = kPrintItem;
  rows[1].translation = "";  // no translation
  rows[2].offset = 300;
  rows[2].translation = "caf\xC3\xA9";  // é has no Shift-JIS form
  rows[2].tableLine = 4;
  rows[3].offset = 400;
  rows[3].translation = "\xE3\x81\x82";  // あ
  Overlay overlay;
  EXPECT_FALSE(overlay.Active());
  std::vector<std::string> notes;
  overlay.Add(rows, "en.tsv", notes);
  EXPECT_TRUE(overlay.Active());
  // Just the row that cannot be converted makes a note; the empty translation of row 1 is passed
  // over silently.
  ASSERT_EQ(notes.size(), 1u);
  // The 4 is the tableLine set above, not the row's index or its line in the script.
  EXPECT_EQ(notes[0].substr(0, 9), "en.tsv:4:");
  // Found although the row says "sce/start.sce": the lookup folds the path as ScriptKey does.
  const Shown* shown = overlay.Find("./SCE/start.sce", 120, 2);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->sjis, "Good morning.");
  EXPECT_EQ(shown->hash, rows[0].hash);
  // Same script and offset as the row just found, so the item has to be part of the key.
  EXPECT_EQ(overlay.Find("./sce/start.sce", 120, kPrintItem), nullptr);
  EXPECT_EQ(overlay.Find("./sce/start.sce", 300, 2), nullptr);
  ASSERT_NE(overlay.Find("./sce/start.sce", 400, 2), nullptr);
  // The overlay gives Shift-JIS: the table's UTF-8 bytes E3 81 82 come out as 82 A0.
  EXPECT_EQ(overlay.Find("./sce/start.sce", 400, 2)->sjis, "\x82\xA0");
  EXPECT_EQ(overlay.Find("./sce/other.sce", 120, 2), nullptr);
}

}  // namespace
}  // namespace sce::translation
