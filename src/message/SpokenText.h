#pragma once
// The words of a printed text, for self-voicing: the markup escapes left out,
// a ruby read by its reading (the kana a speech voice can say), line breaks
// as spaces. Shift-JIS in and out.
#include <string>
#include <string_view>

namespace sce {

std::string SpokenText(std::string_view textSjis);

}  // namespace sce
