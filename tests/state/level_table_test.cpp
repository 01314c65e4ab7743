/*
 * Compares levelParameters with a written-out table of all thirty mode and level pairs, then
 * checks that pairs outside the table give no result.
 */
#include <gtest/gtest.h>

#include "state/LevelTable.h"

namespace vm {
namespace {

TEST(LevelTable, EveryModeAndLevelHasItsCarTargetTimeAndHeading) {
  struct Row {
    int mode, level, car;
    float target;
    int heading;
  };
  const std::vector<Row> rows = {
      {1, 1, 1, 25, 0},    {1, 2, 1, 33, 0},    {1, 3, 0, 34, 0},   {1, 4, 2, 50, 180}, {1, 5, 0, 55, 0},
      {1, 6, 2, 50, 0},    {1, 7, 0, 45, 180},  {1, 8, 0, 65, 0},   {1, 9, 2, 50, 180}, {1, 10, 1, 55, 0},
      {2, 1, 1, 40, 0},    {2, 2, 0, 90, 0},    {2, 3, 2, 75, 0},   {2, 4, 1, 65, -1},  {2, 5, 0, 130, 0},
      {2, 6, 1, 75, 0},    {2, 7, 2, 75, 0},    {2, 8, 0, 50, 180}, {2, 9, 1, 63, 270}, {2, 10, 0, 55, -1},
      {3, 1, 2, 150, 180}, {3, 2, 0, 100, 0},   {3, 3, 1, 150, -1}, {3, 4, 2, 65, -1},  {3, 5, 0, 90, -1},
      {3, 6, 1, 160, 180}, {3, 7, 2, 180, 270}, {3, 8, 0, 90, 180}, {3, 9, 1, 150, -1}, {3, 10, 0, 110, 180},
  };
  for (const Row& r : rows) {
    // The result is empty for an unknown pair, so the assertion has to come before the fields are
    // read through it.
    const auto p = levelParameters(r.mode, r.level);
    ASSERT_TRUE(p) << r.mode << "/" << r.level;
    EXPECT_EQ(p->car, r.car) << r.mode << "/" << r.level;
    EXPECT_EQ(p->targetTime, r.target) << r.mode << "/" << r.level;
    EXPECT_EQ(p->turnAround, r.heading) << r.mode << "/" << r.level;
  }
  // Steps just past each end: modes 0 and 4 around 1 to 3, levels 0 and 11 around 1 to 10, and
  // finally both numbers negative.
  for (auto [mode, level] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 11}, {-1, -1}})
    EXPECT_FALSE(levelParameters(mode, level)) << mode << "/" << level;
}

}  // namespace
}  // namespace vm
