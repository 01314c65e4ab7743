#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "driver/ReedsShepp.h"

namespace vm {
namespace {

struct KnownCase {
  const char* name;
  Pose2 goal;
  double radius;
  double length;
  int cusps;
};

class ReedsSheppKnownLengths : public testing::TestWithParam<KnownCase> {};

TEST_P(ReedsSheppKnownLengths, ShortestPathHasTheKnownLength) {
  const KnownCase& c = GetParam();
  const auto path = shortestReedsShepp({0, 0, 0}, c.goal, c.radius);
  ASSERT_TRUE(path);
  EXPECT_NEAR(path->length(), c.length, 1e-6);
  EXPECT_EQ(path->cusps(), c.cusps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReedsSheppKnownLengths,
    testing::Values(KnownCase{"StraightAhead", {7, 0, 0}, 5, 7, 0}, KnownCase{"StraightBack", {-4, 0, 0}, 5, 4, 0},
                    KnownCase{"QuarterLeft", {5, 5, std::numbers::pi / 2}, 5, 5 * std::numbers::pi / 2, 0},
                    KnownCase{"QuarterRightInReverse", {-3, -3, std::numbers::pi / 2}, 3, 3 * std::numbers::pi / 2, 0},
                    KnownCase{"HalfTurnLeft", {0, 4, std::numbers::pi}, 2, 2 * std::numbers::pi, 0},
                    KnownCase{"QuarterThenStraight", {2, 12, std::numbers::pi / 2}, 2, std::numbers::pi + 10, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReedsShepp, EveryPathEndsAtItsGoalAndIsNoShorterThanTheStraightLine) {
  const Pose2 starts[] = {{0, 0, 0}, {3, -2, 1.0}, {-5, 4, -2.5}};
  const Pose2 goals[] = {{1, 0.5, 3.0}, {-2, 0, 0},      {0, 3, -std::numbers::pi / 2},
                         {10, -6, 2.0}, {0.3, 0.1, 0.2}, {-7, -7, std::numbers::pi}};
  for (const Pose2& s : starts) {
    for (const Pose2& g : goals) {
      const auto path = shortestReedsShepp(s, g, 2.5);
      ASSERT_TRUE(path);
      const auto samples = samplePath(s, *path, 2.5, 0.1);
      const Pose2 end = samples.back().pose;
      EXPECT_NEAR(end.x, g.x, 1e-6);
      EXPECT_NEAR(end.y, g.y, 1e-6);
      EXPECT_NEAR(wrapAngle(end.theta - g.theta), 0, 1e-6);
      EXPECT_GE(path->length() + 1e-9, distanceBetween(s, g));
      // Driving the path backwards from the goal is a path of the same length.
      const auto back = shortestReedsShepp(g, s, 2.5);
      EXPECT_NEAR(back->length(), path->length(), 1e-6);
    }
  }
}

TEST(ReedsShepp, SidewaysShiftNeedsAReversal) {
  // A car cannot move sideways; a short shift to the left takes a cusp or two.
  const auto path = shortestReedsShepp({0, 0, 0}, {0, 1, 0}, 4);
  ASSERT_TRUE(path);
  EXPECT_GE(path->cusps(), 1);
  EXPECT_FALSE(shortestReedsShepp({0, 0, 0}, {1, 1, 0}, 0));
}

}  // namespace
}  // namespace vm
