/*
 * Answers whether a traffic car stands, waits or will drive on, and where it will be some metres
 * along a line of poses. `CourseWalk` does the walking, working out leg lengths and facings when
 * first needed and keeping them for later calls of `at`.
 */
#include "driver/TrafficView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {

bool TrafficView::standing() const { return std::hypot(velocity.x, velocity.z) < kStandingSpeed; }

GroundRect TrafficView::body() const { return {poseOf(position, heading), length / 2, width / 2}; }

bool TrafficView::waitingFor(const GroundRect& car) const { return !runnable && trigger && overlap(*trigger, car); }

bool TrafficView::drivesOn(const GroundRect& player) const {
  return !course.empty() && !stuck && (runnable || heldByTraffic || waitingFor(player));
}

Pose2 TrafficView::poseAlong(const std::vector<Pose2>& line, double metres) const {
  Facing facing;
  return CourseWalk(*this, line).at(metres, facing);
}

namespace {

/// Turning onto the first leg takes the car a few metres: until then it keeps its own heading.
constexpr double kOwnHeadingMetres = 1;

/// `p` moved `distance` along its own direction, `facing`, as `advanced` moves it.
Pose2 advancedAlong(const Pose2& p, Facing facing, double distance) {
  return {p.x + distance * facing.cos, p.y + distance * facing.sin, p.theta};
}

}  // namespace

CourseWalk::CourseWalk(const TrafficView& car, const std::vector<Pose2>& line)
    : line_(line), own_(poseOf(car.position, car.heading)), ownFacing_(facingOf(own_)) {
  if (line.size() < 2) return;
  legs_.reserve(line.size() - 1);
  // NaN marks a facing not yet worked out; `facingAt` knows it by its being unequal to itself.
  const double none = std::numeric_limits<double>::quiet_NaN();
  facings_.assign(line.size(), {none, none});
}

// Lengths are filled in order up to leg `i`, so legs beyond the farthest distance asked for are
// never measured.
double CourseWalk::leg(std::size_t i) const {
  while (legs_.size() <= i) legs_.push_back(distanceBetween(line_[legs_.size()], line_[legs_.size() + 1]));
  return legs_[i];
}

Facing CourseWalk::facingAt(std::size_t i) const {
  Facing& f = facings_[i];
  if (f.cos != f.cos) f = facingOf(line_[i]);
  return f;
}

Pose2 CourseWalk::at(double metres, Facing& facing) const {
  if (line_.size() < 2 || metres <= kOwnHeadingMetres) {
    facing = ownFacing_;
    return advancedAlong(own_, facing, std::max(metres, 0.0));
  }
  // Past the first metre the distance counts from the line's first point: with legs of 3 m and 4
  // m, 5 m ends 2 m along the second. Beyond the last leg the car stays at the line's end.
  double left = metres;
  for (std::size_t i = 0; i + 1 < line_.size(); ++i) {
    const double length = leg(i);
    if (left <= length) {
      facing = facingAt(i);
      return advancedAlong(line_[i], facing, left);
    }
    left -= length;
  }
  facing = facingAt(line_.size() - 1);
  return line_.back();
}

}  // namespace vm
