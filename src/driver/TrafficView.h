#pragma once

#include <optional>
#include <vector>

#include "driver/GroundRect.h"
#include "driver/Pose2.h"
#include "platform/math/Vec3.h"

namespace vm {

class SceneObject;

/// A car of the traffic as the driver sees it: where it is, where its route takes it
/// next, and whether it will drive on.
struct TrafficView {
  /// The car in the scene, to tell cars apart from frame to frame; none in tests.
  const SceneObject* object = nullptr;
  Vec3 position;
  Vec3 velocity;
  double heading = 0;
  double length = 4.4;
  double width = 1.8;
  /// Where it drives from here: its own position, then the waypoints still ahead (round
  /// again for a looping route), up to `kCourseAhead` metres; each point faces the next.
  /// Empty when it has nowhere left to drive.
  std::vector<Pose2> course;
  /// The same course as the car drives it: it makes for the next waypoint once it is
  /// within reach of one, so it cuts every corner short.
  std::vector<Pose2> cutCourse;
  /// Its speed on the straight, m/s.
  double topSpeed = 0;
  /// It is driving: not braked for a car in front of it, not waiting to be woken.
  bool runnable = false;
  /// The volume in front of it where a car makes it brake, when it has one.
  std::optional<GroundRect> trigger;
  /// Another traffic car stands in its trigger: it drives on once that one has.
  bool heldByTraffic = false;
  /// It has stood for a while though free to drive: it stays where it is, like a parked car.
  bool stuck = false;

  /// Below this speed (m/s) a traffic car counts as standing: the driver plans round it.
  static constexpr double kStandingSpeed = 0.5;
  /// Metres of course read: far beyond the foresight, so that a place to make way in also
  /// keeps clear of the rest of a looping route, most of a lap of the levels' loops.
  static constexpr double kCourseAhead = 90;

  bool standing() const;
  /// Its body on the ground plane.
  GroundRect body() const;
  /// It stands braked because `car` lies in its trigger, and will not move while it does.
  bool waitingFor(const GroundRect& car) const;
  /// It is driving, or stands braked for a car in its trigger (`player` among them) and
  /// drives on once that car has moved out of it.
  bool drivesOn(const GroundRect& player) const;
  /// Where its body will be after `metres` along `line`, its course or its cut course (its present pose at 0).
  Pose2 poseAlong(const std::vector<Pose2>& line, double metres) const;
};

/// A traffic car's poses along one of its lines as `TrafficView::poseAlong` finds them,
/// each leg's length and every pose's facing worked out once for many looks along it,
/// and only as far as the looks reach.
class CourseWalk {
 public:
  /// Reads `car` and `line`, which must outlive the walk.
  CourseWalk(const TrafficView& car, const std::vector<Pose2>& line);
  /// The pose after `metres`, and its facing.
  Pose2 at(double metres, Facing& facing) const;

 private:
  double leg(std::size_t i) const;
  Facing facingAt(std::size_t i) const;

  const std::vector<Pose2>& line_;
  Pose2 own_;
  Facing ownFacing_;
  /// The legs' lengths from the first, as far as they were looked along.
  mutable std::vector<double> legs_;
  /// Per pose of the line, its facing once looked at (NaN before).
  mutable std::vector<Facing> facings_;
};

}  // namespace vm
