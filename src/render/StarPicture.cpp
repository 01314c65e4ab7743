/*
 * Turns a picture's name into filled and total stars, trying the two single-star names first and
 * then a prefix followed by one digit.
 */
#include "render/StarPicture.h"

#include <algorithm>

namespace vm {

namespace {

constexpr int kStarsInARow = 3;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<StarRow> starRowOf(const std::string& pictureName) {
  if (pictureName == "StarFull") return StarRow{1, 1};
  if (pictureName == "StarEmpty") return StarRow{0, 1};
  for (const char* rowPrefix : {"Stars", "WinStars"}) {
    if (!startsWith(pictureName, rowPrefix)) continue;
    const std::string count = pictureName.substr(std::char_traits<char>::length(rowPrefix));
    // "Stars2" gives 2 of 3; "Stars", "Stars4" and "Stars10" give nothing.
    if (count.size() != 1 || count[0] < '0' || count[0] > '0' + kStarsInARow) return std::nullopt;
    return StarRow{count[0] - '0', kStarsInARow};
  }
  return std::nullopt;
}

}  // namespace vm
