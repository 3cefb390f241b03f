// JSON strings of the text stream: the escapes JSON requires, UTF-8 kept,
// bytes that are not UTF-8 replaced so that every line stays valid JSON.
#include <gtest/gtest.h>

#include "message/JsonText.h"

namespace sce {
namespace {

TEST(JsonQuoted, EscapesWhatJsonRequires) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"one\ntwo\r\tend", "\"one\\ntwo\\r\\tend\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
      {"\xe3\x81\x82\xe3\x80\x8c\xf0\x9f\x8c\x85", "\"\xe3\x81\x82\xe3\x80\x8c\xf0\x9f\x8c\x85\""},  // kept
      {"bad\xff", "\"bad\\ufffd\""},
      {"\xe3\x81", "\"\\ufffd\\ufffd\""},                        // cut short
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                        // overlong "/"
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(JsonQuoted(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace sce
