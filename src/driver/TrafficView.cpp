#include "driver/TrafficView.h"

#include <cmath>

namespace vm {

bool TrafficView::standing() const { return std::hypot(velocity.x, velocity.z) < kStandingSpeed; }

GroundRect TrafficView::body() const { return {poseOf(position, heading), length / 2, width / 2}; }

bool TrafficView::waitingFor(const GroundRect& car) const { return !runnable && trigger && overlap(*trigger, car); }

bool TrafficView::drivesOn(const GroundRect& player) const {
  return !course.empty() && !stuck && (runnable || heldByTraffic || waitingFor(player));
}

Pose2 TrafficView::poseAlong(const std::vector<Pose2>& line, double metres) const {
  // Turning onto the first leg takes the car a few metres: until then it keeps its own heading.
  constexpr double kOwnHeadingMetres = 1;
  const Pose2 own = poseOf(position, heading);
  if (line.size() < 2 || metres <= kOwnHeadingMetres) return advanced(own, std::max(metres, 0.0));
  double left = metres;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const double leg = distanceBetween(line[i], line[i + 1]);
    if (left <= leg) return advanced(line[i], left);
    left -= leg;
  }
  return line.back();
}

}  // namespace vm
