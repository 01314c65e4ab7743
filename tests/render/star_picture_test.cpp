#include <gtest/gtest.h>

#include "render/StarPicture.h"

namespace vm {
namespace {

// The level tiles name their record's picture "Stars0" to "Stars3"; each must
// draw as that many gold stars of three, not as one star.
TEST(StarPicture, EachStarPictureDrawsItsOwnCount) {
  struct Case {
    const char* name;
    int filled, slots;
  };
  for (const Case& c : {Case{"Stars0", 0, 3}, Case{"Stars1", 1, 3}, Case{"Stars2", 2, 3}, Case{"Stars3", 3, 3},
                        Case{"WinStars1", 1, 3}, Case{"WinStars3", 3, 3}, Case{"StarFull", 1, 1},
                        Case{"StarEmpty", 0, 1}}) {
    const std::optional<StarRow> row = starRowOf(c.name);
    ASSERT_TRUE(row) << c.name;
    EXPECT_EQ(row->filled, c.filled) << c.name;
    EXPECT_EQ(row->slots, c.slots) << c.name;
  }
  for (const char* other : {"Stars4", "Stars", "Stars12", "Starship", "Camera", ""})
    EXPECT_FALSE(starRowOf(other)) << other;
}

}  // namespace
}  // namespace vm
