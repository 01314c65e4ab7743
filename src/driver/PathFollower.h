#pragma once

#include <vector>

#include "driver/CarFootprint.h"
#include "driver/ReedsShepp.h"

namespace vm {

/// How the path follower steers and paces the car.
struct FollowerSettings {
  /// Top speeds forward and in reverse, m/s.
  double cruiseSpeed = 9;
  double reverseSpeed = 2.2;
  /// Sideways acceleration allowed in curves, m/s^2.
  double lateralAccel = 2.5;
  /// Deceleration planned for stops at cusps and at the end, m/s^2.
  double stoppingDecel = 2.5;
  /// Pure-pursuit look-ahead: `minLookahead` + `lookaheadPerSpeed` x speed, capped.
  double minLookahead = 2.2;
  double lookaheadPerSpeed = 0.45;
  double maxLookahead = 6;
  /// Look-ahead in reverse, as a share of the forward one: the car is slower to answer the wheel backwards.
  double reverseLookaheadShare = 0.75;
  /// Distance from a cusp or the end at which the car counts as there, metres.
  double arriveDistance = 0.3;
  /// The same at the end of the path, where the car parks, metres.
  double parkDistance = 0.04;
  /// Speed of the last metres into the parking place, m/s.
  double parkingSpeed = 0.4;
  /// The car's steering lock at a standstill, degrees (the driver reads it off the car), and the
  /// speed at which the controller halves it.
  double maxSteerAngle = 35;
  double steerHalfSpeed = 20;
};

/// The pedals and wheel for one frame.
struct DriveCommand {
  double throttle = 0;
  double brake = 0;
  /// -1 full left .. 1 full right, as the controller reads it.
  double steer = 0;
  /// The stretch being driven is in reverse.
  bool reverse = false;
  /// The speed the follower aims for, m/s (0 at a stop).
  double targetSpeed = 0;
  /// The car has stopped at the end of the path.
  bool arrived = false;
};

/// Follows a planned path with pure pursuit on the rear axle, forward and in reverse:
/// the path is driven stretch by stretch between cusps, the speed set by the
/// curvature ahead and the distance to the next stop.
class PathFollower {
 public:
  PathFollower(const CarGeometry& car, FollowerSettings settings) : car_(car), settings_(settings) {}

  void setPath(std::vector<PathSample> samples);
  bool hasPath() const { return !samples_.empty(); }
  const std::vector<PathSample>& path() const { return samples_; }

  /// One frame's command for a car at `rearAxle` moving at `forwardSpeed` (m/s, negative
  /// in reverse), never faster than `speedCap`.
  DriveCommand update(const Pose2& rearAxle, double forwardSpeed, double speedCap);

  /// Metres between the car and the nearest point of the stretch being driven.
  double offPath() const { return offPath_; }
  /// Index of the path sample nearest the car.
  std::size_t progress() const { return nearest_; }
  /// Metres of path left, cusps included.
  double remaining() const;

 private:
  std::size_t stretchEnd() const;
  std::size_t findNearest(const Pose2& p) const;
  Pose2 lookaheadPoint(std::size_t from, double distance) const;
  double speedLimitAhead(std::size_t from, double distance) const;
  double along(std::size_t from, std::size_t to) const;

  CarGeometry car_;
  FollowerSettings settings_;
  std::vector<PathSample> samples_;
  /// Metres of path from the first sample to each sample.
  std::vector<double> travelled_;
  /// Per sample, the last sample of its stretch (the samples up to the next change between forward and reverse).
  std::vector<std::size_t> stretchEnds_;
  std::size_t nearest_ = 0;
  double offPath_ = 0;
};

}  // namespace vm
