#pragma once
// JSON text for the text stream: a string in double quotes with the escapes
// JSON requires. Bytes that are not UTF-8 become U+FFFD, so a line is always
// valid JSON whatever a script holds.
#include <string>
#include <string_view>

namespace sce {

std::string JsonQuoted(std::string_view utf8);

}  // namespace sce
