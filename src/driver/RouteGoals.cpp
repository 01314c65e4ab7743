#include "driver/RouteGoals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vm {

namespace {

/// Angle between a pose's direction and the way from it to a point, radians (0..pi).
double turnTowards(const Pose2& from, double theta, double x, double y) {
  const double towards = std::atan2(y - from.y, x - from.x);
  return std::abs(wrapAngle(theta - towards));
}

/// Smallest distance from any wheel to the edge of `place`, for a car whose wheels'
/// midpoint stands at the place's centre facing game heading `heading`.
double wheelMarginAt(const LevelBox& place, double heading, const CarGeometry& car) {
  const double relative = (heading - place.heading) * std::numbers::pi / 180;
  double least = 1e9;
  for (double side : {-0.5, 0.5}) {
    for (double axle : {-0.5, 0.5}) {
      // The wheel in the place's own frame (x across, z along).
      const double wx = side * car.track, wz = axle * car.wheelBase;
      const double x = wx * std::cos(relative) + wz * std::sin(relative);
      const double z = -wx * std::sin(relative) + wz * std::cos(relative);
      least = std::min({least, place.size.x / 2 - std::abs(x), place.size.z / 2 - std::abs(z)});
    }
  }
  return least;
}

}  // namespace

std::vector<Pose2> checkpointGoals(const LevelBox& gate, const Pose2& from, const CarGeometry& car) {
  const Pose2 through = poseOf(gate.center, gate.heading);
  const double back = wrapAngle(through.theta + std::numbers::pi);
  const bool reversed = turnTowards(from, back, gate.center.x, gate.center.z) <
                        turnTowards(from, through.theta, gate.center.x, gate.center.z);
  const double theta = reversed ? back : through.theta;
  std::vector<Pose2> goals{{through.x, through.y, theta}};
  // Sideways along the gate's width (its local x), as far as the car still lies within it.
  const double reach = gate.size.x / 2 - car.width / 2 - 0.2;
  if (reach > 0.3) {
    const double sideX = std::sin(theta), sideY = -std::cos(theta);
    for (double share : {0.5, -0.5, 1.0, -1.0})
      goals.push_back({through.x + sideX * reach * share, through.y + sideY * reach * share, theta});
  }
  return goals;
}

std::vector<ParkingGoal> parkingGoals(const LevelBox& place, int rule, const CarGeometry& car, const Pose2& from) {
  // Whole-degree headings the rule accepts, kept a few degrees inside its bounds so
  // that the car's settling and the truncation of its heading cannot push it out.
  std::vector<double> headings;
  if (rule > 0)
    for (int d = -15; d <= 15; ++d) headings.push_back(rule + d);
  else if (rule < 0)
    for (int d = -24; d <= 24; ++d) headings.push_back(std::fmod(d + 360.0, 360.0));
  else
    for (int d = 0; d < 360; d += 5) headings.push_back(std::fmod(place.heading + d, 360.0));

  std::vector<std::pair<double, ParkingGoal>> scored;
  for (double heading : headings) {
    const double margin = wheelMarginAt(place, heading, car);
    const double theta = thetaOfHeading(heading);
    // Room for the wheels counts most, up to a comfortable 25 cm; then a heading that
    // suits the way the car comes in (5 cm of room weigh as much as one radian of turn).
    const double score = std::min(margin, 0.25) * 20 - turnTowards(from, theta, place.center.x, place.center.z);
    // The wheels' midpoint, not the body's, goes to the centre of the place.
    const Pose2 wheels{place.center.x, place.center.z, theta};
    scored.push_back({score, {advanced(wheels, car.centerAhead - car.wheelBase / 2), margin}});
  }
  // Stable, so that equal scores keep the order of the headings and plans stay the same run after run.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<ParkingGoal> goals;
  for (const auto& [score, goal] : scored) goals.push_back(goal);
  return goals;
}

ParkingGoal parkingGoal(const LevelBox& place, int rule, const CarGeometry& car, const Pose2& from) {
  return parkingGoals(place, rule, car, from).front();
}

}  // namespace vm
