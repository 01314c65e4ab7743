#pragma once

#include <optional>
#include <string>

namespace vm {

/// How a star picture known only by name is drawn: `filled` gold stars out of `slots`.
struct StarRow {
  int filled = 0;
  int slots = 1;
};

/// The stars a picture name stands for: "StarFull" and "StarEmpty" are one star, full or
/// empty; "StarsN" (a level's record) and "WinStarsN" (a win) are N of three. Nothing for
/// any other name.
std::optional<StarRow> starRowOf(const std::string& pictureName);

}  // namespace vm
