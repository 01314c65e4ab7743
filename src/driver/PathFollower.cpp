#include "driver/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vm {

namespace {

/// Speed below which the car counts as stopped, m/s.
constexpr double kStopped = 0.25;
/// Lowest speed aimed for while a stop is still ahead, so that the car creeps up to it.
constexpr double kCreepSpeed = 0.8;
/// Farthest from a stop that running past it counts as reaching it, metres.
constexpr double kPastReach = 1.5;

}  // namespace

void PathFollower::setPath(std::vector<PathSample> samples) {
  samples_ = std::move(samples);
  travelled_.assign(samples_.size(), 0.0);
  for (std::size_t i = 1; i < samples_.size(); ++i)
    travelled_[i] = travelled_[i - 1] + distanceBetween(samples_[i - 1].pose, samples_[i].pose);
  stretchEnds_.assign(samples_.size(), 0);
  for (std::size_t i = samples_.size(); i-- > 0;)
    stretchEnds_[i] =
        i + 1 < samples_.size() && samples_[i + 1].reverse == samples_[i].reverse ? stretchEnds_[i + 1] : i;
  nearest_ = 0;
  offPath_ = 0;
}

std::size_t PathFollower::stretchEnd() const {
  return nearest_ < stretchEnds_.size() ? stretchEnds_[nearest_] : nearest_;
}

double PathFollower::along(std::size_t from, std::size_t to) const {
  if (samples_.empty() || to <= from) return 0;
  return travelled_[std::min(to, samples_.size() - 1)] - travelled_[from];
}

double PathFollower::remaining() const { return samples_.empty() ? 0 : along(nearest_, samples_.size() - 1); }

std::size_t PathFollower::findNearest(const Pose2& p) const {
  // Search forward within the stretch being driven only, so that a path that
  // passes the same spot twice (before and after a cusp) is driven in order.
  const std::size_t end = stretchEnd();
  std::size_t best = nearest_;
  double bestDistance = distanceBetween(p, samples_[best].pose);
  for (std::size_t i = nearest_; i <= end && i < nearest_ + 60; ++i) {
    const double d = distanceBetween(p, samples_[i].pose);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

Pose2 PathFollower::lookaheadPoint(std::size_t from, double distance) const {
  const std::size_t end = stretchEnd();
  double left = distance;
  for (std::size_t i = from; i < end; ++i) {
    const double step = distanceBetween(samples_[i].pose, samples_[i + 1].pose);
    if (step >= left) {
      const double t = left / step;
      const Pose2& a = samples_[i].pose;
      const Pose2& b = samples_[i + 1].pose;
      return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, b.theta};
    }
    left -= step;
  }
  // Past the stretch's end: aim along its last direction, so the car arrives aligned.
  const Pose2& last = samples_[end].pose;
  return advanced(last, samples_[end].reverse ? -left : left);
}

double PathFollower::speedLimitAhead(std::size_t from, double distance) const {
  const std::size_t end = stretchEnd();
  double limit = 1e9;
  for (std::size_t i = from; i <= end && along(from, i) <= distance; ++i) {
    const double k = std::abs(samples_[i].curvature);
    if (k > 1e-6) limit = std::min(limit, std::sqrt(settings_.lateralAccel / k));
  }
  return limit;
}

DriveCommand PathFollower::update(const Pose2& rearAxle, double forwardSpeed, double speedCap) {
  DriveCommand cmd;
  if (samples_.empty()) {
    cmd.brake = 1;
    cmd.arrived = true;
    return cmd;
  }
  nearest_ = findNearest(rearAxle);
  std::size_t end = stretchEnd();
  double toStop = 0;
  bool atStop = false;
  auto measureStop = [&] {
    toStop = along(nearest_, end);
    // A stop counts as reached when the car is close or has run past it. The end of the
    // path is where the car parks: it must be met to a few centimetres.
    const bool last = end + 1 >= samples_.size();
    const double arrive = last ? settings_.parkDistance : settings_.arriveDistance;
    const Pose2& stop = samples_[end].pose;
    const double sign = samples_[end].reverse ? -1.0 : 1.0;
    const double past =
        sign * ((rearAxle.x - stop.x) * std::cos(stop.theta) + (rearAxle.y - stop.y) * std::sin(stop.theta));
    // Running past only counts near the stop: a path that curls round puts its end's
    // heading behind a car still at the start.
    atStop = toStop < arrive || (past > -arrive * 0.5 && distanceBetween(rearAxle, stop) < kPastReach);
  };
  measureStop();
  if (atStop && std::abs(forwardSpeed) < kStopped && end + 1 < samples_.size()) {
    nearest_ = end + 1;
    end = stretchEnd();
    measureStop();
  }
  const bool reverse = samples_[nearest_].reverse;
  const double dir = reverse ? -1.0 : 1.0;
  cmd.reverse = reverse;
  offPath_ = distanceBetween(rearAxle, samples_[nearest_].pose);

  const double speed = forwardSpeed * dir;  // along the stretch's direction
  const double lookahead = std::clamp(settings_.minLookahead + settings_.lookaheadPerSpeed * std::abs(forwardSpeed),
                                      settings_.minLookahead, settings_.maxLookahead) *
                           (reverse ? settings_.reverseLookaheadShare : 1.0);
  const Pose2 target = lookaheadPoint(nearest_, lookahead);
  const double dx = target.x - rearAxle.x, dy = target.y - rearAxle.y;
  const double localX = std::cos(rearAxle.theta) * dx + std::sin(rearAxle.theta) * dy;
  const double localY = -std::sin(rearAxle.theta) * dx + std::cos(rearAxle.theta) * dy;
  const double reach2 = std::max(localX * localX + localY * localY, 0.25);
  // The arc through the rear axle, tangent to the car, through the target: the same
  // wheel angle follows it forward and backward.
  const double curvature = 2 * localY / reach2;
  const double wheel = std::atan(car_.wheelBase * curvature) * 180 / std::numbers::pi;
  const double lock = settings_.maxSteerAngle / (1 + std::abs(forwardSpeed) / settings_.steerHalfSpeed);
  cmd.steer = std::clamp(-wheel / lock, -1.0, 1.0);  // the controller steers right for positive input

  const bool lastStretch = end + 1 >= samples_.size();
  double target_speed = reverse ? settings_.reverseSpeed : settings_.cruiseSpeed;
  target_speed = std::min(target_speed, speedLimitAhead(nearest_, std::abs(speed) * 2 + 4));
  const double creep = lastStretch ? settings_.parkingSpeed : kCreepSpeed;
  target_speed = std::min(target_speed, std::max(std::sqrt(2 * settings_.stoppingDecel * toStop), creep));
  target_speed = std::min(target_speed, speedCap);
  if (atStop) target_speed = 0;
  cmd.targetSpeed = target_speed;

  if (speed < -kStopped) {
    cmd.brake = 1;  // rolling the wrong way: stop first
  } else if (target_speed <= 0) {
    cmd.brake = 1;
  } else {
    const double error = target_speed - speed;
    if (error >= 0)
      cmd.throttle = std::clamp(0.25 + 0.35 * error, 0.0, 1.0);
    else if (error < -0.6)
      cmd.brake = std::clamp(-0.3 * error, 0.0, 1.0);
  }
  cmd.arrived = lastStretch && atStop && std::abs(forwardSpeed) < kStopped;
  return cmd;
}

}  // namespace vm
