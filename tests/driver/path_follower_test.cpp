#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "driver/PathFollower.h"

namespace vm {
namespace {

/// A forward U-turn: 10 m north from the origin, a half circle of 6 m radius to the
/// east, then 5 m south. It ends at (12, 5) facing south, so the start lies "past" its end
/// along the end's heading.
std::vector<PathSample> uTurn() {
  constexpr double kPi = std::numbers::pi;
  constexpr double kSpacing = 0.2, kRadius = 6;
  std::vector<PathSample> samples;
  for (double y = 0; y < 10; y += kSpacing) samples.push_back({{0, y, kPi / 2}, false, 0});
  for (double a = 0; a < kPi; a += kSpacing / kRadius)
    samples.push_back({{6 - kRadius * std::cos(a), 10 + kRadius * std::sin(a), kPi / 2 - a}, false, -1 / kRadius});
  for (double y = 10; y >= 5 - 1e-9; y -= kSpacing) samples.push_back({{12, y, -kPi / 2}, false, 0});
  return samples;
}

struct StandingCase {
  const char* where;
  Pose2 rearAxle;
  bool arrived;
};

class FollowerAtAStandstill : public testing::TestWithParam<StandingCase> {};

TEST_P(FollowerAtAStandstill, ArrivesOnlyAtTheEndOfAPathThatCurlsRound) {
  const StandingCase& c = GetParam();
  PathFollower follower(CarGeometry{}, FollowerSettings{});
  follower.setPath(uTurn());
  const DriveCommand cmd = follower.update(c.rearAxle, 0, 1e9);
  EXPECT_EQ(cmd.arrived, c.arrived);
  if (c.arrived) {
    EXPECT_EQ(cmd.throttle, 0);
  } else {
    EXPECT_GT(cmd.targetSpeed, 0.5);
    EXPECT_GT(cmd.throttle, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, FollowerAtAStandstill,
                         testing::Values(StandingCase{"AtTheStart", {0, 0, std::numbers::pi / 2}, false},
                                         StandingCase{"JustPastTheEnd", {12, 4.99, -std::numbers::pi / 2}, true}),
                         [](const auto& info) { return std::string(info.param.where); });

}  // namespace
}  // namespace vm
