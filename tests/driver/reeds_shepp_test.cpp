/*
 * Checks the shortest path search for a car that drives both ways on arcs and straights, first
 * against known lengths, then by rules over pairs of start and goal poses. The sampled poses must
 * end at the goal, the quick length test must agree with the full search, and the visitor must
 * hand over the sampled poses. Sampling takes the same radius as the search before it. The last
 * test holds the angle wrap to std::remainder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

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

// Each length is arc angle times radius plus any straight. QuarterThenStraight turns at radius 2
// to (2, 2), which is pi long, then drives 10 on to (2, 12). QuarterRightInReverse backs round the
// centre (0, -3), so its heading still grows to pi / 2, and reversing the whole way counts no
// cusp.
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
      // Headings a whole turn apart are the same, such as pi and -pi, so the difference is wrapped
      // before it is compared with 0.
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

TEST(ReedsShepp, TheLengthTestAgreesWithTheFullSearchOnEitherSideOfTheLength) {
  // The test may stop at the first short enough family: its answer must still be the full
  // search's, bit for bit where it reports a length, however close the limit lies.
  const Pose2 starts[] = {{0, 0, 0}, {3, -2, 1.0}, {-5, 4, -2.5}};
  const Pose2 goals[] = {{1, 0.5, 3.0}, {-2, 0, 0}, {0, 3, -std::numbers::pi / 2}, {10, -6, 2.0}, {30, 1, 0.1}};
  for (const Pose2& s : starts) {
    for (const Pose2& g : goals) {
      const double full = shortestReedsShepp(s, g, 5.5)->length();
      // The comparison is strict. For a length of 2, the limits 0, 1 and the double just under 2
      // must answer true; 2 itself, 2.0000001, 3 and 10000 must answer false.
      for (double limit : {0.0, full - 1, std::nextafter(full, 0.0), full, full + 1e-7, full + 1, 1e4}) {
        // No path has length -1, so a true answer that leaves the length unset fails below.
        double length = -1;
        const bool longer = reedsSheppLongerThan(s, g, 5.5, limit, length);
        EXPECT_EQ(longer, full > limit) << "limit " << limit << " of " << full;
        if (longer) {
          EXPECT_EQ(length, full);
        }
      }
    }
  }
  double length = 0;
  // The goal lies 5 ahead, past the limit of 1, but radius 0 allows no path, and that must not
  // count as longer.
  EXPECT_FALSE(reedsSheppLongerThan({0, 0, 0}, {5, 0, 0}, 0, 1, length));
}

TEST(ReedsShepp, VisitingAPathHandsOverTheSampledPosesAndStopsWhenAsked) {
  const Pose2 from{1, 2, 0.5};
  const auto path = shortestReedsShepp(from, {-4, 6, 2.5}, 3);
  ASSERT_TRUE(path);
  const std::vector<PathSample> samples = samplePath(from, *path, 3, 0.2);
  ASSERT_GT(samples.size(), 10u);
  std::vector<PathSample> seen;
  EXPECT_FALSE(visitPath(from, *path, 3, 0.2, [&](const PathSample& s) {
    seen.push_back(s);
    // The seventh call returns false, which ends the visit there and makes visitPath return false
    // too.
    return seen.size() < 7;
  }));
  ASSERT_EQ(seen.size(), 7u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].pose.x, samples[i].pose.x);
    EXPECT_EQ(seen[i].pose.theta, samples[i].pose.theta);
    EXPECT_EQ(seen[i].reverse, samples[i].reverse);
  }
  // A path of no segments is its start alone.
  int visits = 0;
  EXPECT_TRUE(visitPath(from, ReedsSheppPath{}, 3, 0.2, [&](const PathSample& s) {
    EXPECT_EQ(s.pose.x, from.x);
    return ++visits > 0;
  }));
  EXPECT_EQ(visits, 1);
}

TEST(Pose2, WrappingAnAngleMatchesTheRemainderToTheLastBit) {
  // The quick wrap of small angles must give exactly what the remainder gives, signed zeros included.
  auto byRemainder = [](double a) {
    a = std::remainder(a, 2 * std::numbers::pi);
    // The remainder lies in -pi to pi with both ends possible; moving the lower end up leaves one
    // value for each direction, so -pi becomes pi.
    return a <= -std::numbers::pi ? a + 2 * std::numbers::pi : a;
  };
  const double pi = std::numbers::pi;
  std::vector<double> angles{0.0,     -0.0,   pi,      -pi,    2 * pi, -2 * pi, 3 * pi,
                             -3 * pi, 4 * pi, -4 * pi, 100.25, -77.5,  1e-300,  -1e-300};
  for (double a : {pi, -pi, 3 * pi, -3 * pi}) {
    angles.push_back(std::nextafter(a, 0.0));
    angles.push_back(std::nextafter(a, a * 2));
  }
  for (int i = -2000; i <= 2000; ++i) angles.push_back(i * 0.00731);
  for (double a : angles) {
    const double wrapped = wrapAngle(a);
    EXPECT_EQ(wrapped, byRemainder(a)) << a;
    // EXPECT_EQ takes 0.0 and -0.0 as equal, so the signs are compared apart.
    EXPECT_EQ(std::signbit(wrapped), std::signbit(byRemainder(a))) << a;
    EXPECT_GT(wrapped, -pi) << a;
    EXPECT_LE(wrapped, pi) << a;
  }
}

}  // namespace
}  // namespace vm
