#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "driver/Pose2.h"

namespace vm {

/// One piece of a Reeds-Shepp path: an arc at full lock or a straight line.
struct ReedsSheppSegment {
  enum class Kind { Left, Straight, Right };
  Kind kind = Kind::Straight;
  /// Metres along the ground; negative when driven in reverse.
  double length = 0;
};

/// A shortest path for a car that turns no tighter than a given radius and may
/// drive both ways: at most five segments, with cusps where the sign changes.
struct ReedsSheppPath {
  std::vector<ReedsSheppSegment> segments;
  /// Total metres driven, both directions counted.
  double length() const;
  /// Number of changes between forward and reverse.
  int cusps() const;
};

/// The shortest Reeds-Shepp path from `from` to `to` with turning radius `radius`
/// (metres), out of the 48 path families of Reeds and Shepp; nullopt only for a
/// non-positive radius.
std::optional<ReedsSheppPath> shortestReedsShepp(const Pose2& from, const Pose2& to, double radius);
/// Whether that path is longer than `limit` metres (false for a non-positive radius), and
/// then its `length`, without building it; answered without looking at every family where
/// a path within the limit turns up early.
bool reedsSheppLongerThan(const Pose2& from, const Pose2& to, double radius, double limit, double& length);

/// A point of a sampled path and the direction the car drives there.
struct PathSample {
  Pose2 pose;
  bool reverse = false;
  /// Signed curvature, 1/metres, positive to the left.
  double curvature = 0;
};

/// The poses along `path` from `from`, about every `step` metres, each segment's end included.
std::vector<PathSample> samplePath(const Pose2& from, const ReedsSheppPath& path, double radius, double step);
/// Hands the samples of `samplePath` to `visit` one by one, until it returns false; false then.
bool visitPath(const Pose2& from, const ReedsSheppPath& path, double radius, double step,
               const std::function<bool(const PathSample&)>& visit);

/// The pose reached from `from` after `length` metres (signed) of one segment kind.
Pose2 driveSegment(const Pose2& from, ReedsSheppSegment::Kind kind, double length, double radius);

}  // namespace vm
