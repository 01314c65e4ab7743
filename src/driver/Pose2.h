#pragma once

#include <cmath>
#include <numbers>

#include "platform/math/Vec3.h"

namespace vm {

/// A car's pose on the ground plane, as the planner sees it: x is the world's X, y the
/// world's Z, and theta the direction of travel counter-clockwise from +X seen from
/// above, in radians. A growing theta is a left turn.
struct Pose2 {
  double x = 0;
  double y = 0;
  double theta = 0;
};

/// `a` wrapped into (-pi, pi].
inline double wrapAngle(double a) {
  constexpr double kPi = std::numbers::pi, kTurn = 2 * std::numbers::pi;
  // Within a turn and a half either way one exact subtraction or addition of a turn gives
  // what the remainder gives (Sterbenz), without its cost: the planner wraps every step.
  if (a > -kPi && a <= kPi) return a;
  if (a > kPi && a <= 3 * kPi) return a - kTurn;
  if (a <= -kPi && a > -3 * kPi) return a == -kTurn ? -0.0 : a + kTurn;  // the remainder's zero keeps a's sign
  a = std::remainder(a, kTurn);
  return a <= -kPi ? a + kTurn : a;
}

/// The planner's angle of a game heading (degrees clockwise from +Z; 90 faces +X).
inline double thetaOfHeading(double headingDegrees) {
  return wrapAngle((90.0 - headingDegrees) * std::numbers::pi / 180.0);
}

/// The game heading (degrees in [0, 360)) of a planner angle.
inline double headingOfTheta(double theta) {
  double h = 90.0 - theta * 180.0 / std::numbers::pi;
  h = std::fmod(h, 360.0);
  return h < 0 ? h + 360.0 : h;
}

/// The planar pose of a world point facing a game heading.
inline Pose2 poseOf(Vec3 world, double headingDegrees) { return {world.x, world.z, thetaOfHeading(headingDegrees)}; }

/// `p` moved `distance` along its own direction (negative: backwards).
inline Pose2 advanced(const Pose2& p, double distance) {
  return {p.x + distance * std::cos(p.theta), p.y + distance * std::sin(p.theta), p.theta};
}

/// The cosine and sine of a heading, worked out once where many checks of one pose need them.
struct Facing {
  double cos = 1;
  double sin = 0;
};
inline Facing facingOf(const Pose2& p) { return {std::cos(p.theta), std::sin(p.theta)}; }

inline double distanceBetween(const Pose2& a, const Pose2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace vm
