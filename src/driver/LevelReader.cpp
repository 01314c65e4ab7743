/*
 * Turns the live objects of the loaded scene into plain values for the driver: upright boxes,
 * ground poses, the car's geometry and views of the traffic. Reads about the player and the level
 * go through the shared play area, and where a link on the way is missing they give an empty or
 * default value. The reader itself holds only the engine, so an answer describes the moment of the
 * call. Traffic is read in two passes, because whether one car holds up another can be told only
 * when all the views are filled.
 */
#include "driver/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "driver/TrafficParts.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"
#include "state/Tags.h"
#include "vehicles/AICarDriving.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

/// The car's steering lock at the speeds the driver manoeuvres at, as a share of the
/// lock at a standstill: the controller fades the lock with speed.
constexpr double kPlanningLockShare = 0.8;
/// The speed the planned turning radius is meant for, m/s.
constexpr double kManoeuvreSpeed = 4;
/// The controller halves the lock at this speed (m/s).
constexpr double kSteerHalfSpeed = 20;

/// The course, speed, state and trigger of a traffic car from the component that drives it.
void readRoute(const AICarDriving& driving, const SceneObject* trigger, TrafficView& view) {
  // Kilometres per hour to metres per second: 36 becomes 10.
  view.topSpeed = driving.topSpeed() / 3.6;
  view.runnable = driving.isRunnable() && !driving.isRewinding();
  if (trigger) {
    const LevelBox box = levelBoxOf(*trigger);
    // The heading is that of the box's +Z axis, so the z edge gives the half length and the x edge
    // the half width: a box 3 wide and 8 long gives halves of 4 and 1.5.
    view.trigger = GroundRect{poseOf(box.center, box.heading), box.size.z / 2, box.size.x / 2};
  }
  const std::size_t waypoints = driving.path().size();
  // Leaves both courses empty when there is no current waypoint. This also covers an empty path,
  // so the indexing below stays in range.
  if (driving.waypointIndex() < 0 || static_cast<std::size_t>(driving.waypointIndex()) >= waypoints) return;
  const bool loops = driving.loop() == AICarDriving::Loop::Yes;
  // The course begins at the car itself. Its heading of 0 holds only until the first leg sets it.
  view.course.push_back({view.position.x, view.position.z, 0});
  double length = 0;
  std::size_t next = static_cast<std::size_t>(driving.waypointIndex());
  // Two laps at most, so that a route whose waypoints all stand in one spot still ends.
  for (std::size_t visited = 0; visited < 2 * waypoints && length < TrafficView::kCourseAhead; ++visited) {
    const SceneObject* waypoint = driving.path()[next].get();
    if (!waypoint) break;
    const Vec3 p = waypoint->transform().position();
    Pose2& last = view.course.back();
    const double leg = std::hypot(p.x - last.x, p.z - last.y);
    // A waypoint within a millimetre of the last point gives no usable direction, so it adds
    // neither a point nor any length.
    if (leg > 1e-3) {
      // Each point looks along the leg that leaves it. The new point takes the same heading for
      // now, which the final point keeps because no later leg replaces it.
      last.theta = std::atan2(p.z - last.y, p.x - last.x);
      view.course.push_back({p.x, p.z, last.theta});
      length += leg;
    }
    // A looping route carries on from its first waypoint, another one ends at its last. Legs are
    // added whole, so the course may run somewhat past `kCourseAhead`.
    if (++next == waypoints) {
      if (!loops) break;
      next = 0;
    }
  }
  // Driven as the car steers: from within reach of a waypoint straight for the next one.
  const double reach = std::max(0.0, static_cast<double>(driving.reachDistance()));
  view.cutCourse.push_back(view.course.front());
  for (std::size_t i = 1; i < view.course.size(); ++i) {
    Pose2& from = view.cutCourse.back();
    const Pose2& to = view.course[i];
    const double leg = distanceBetween(from, to);
    const bool last = i + 1 == view.course.size();
    // A waypoint already within reach is passed over, and a farther one is approached only up to
    // the reach. The last is driven to in full, so the course does not end short. With a reach of
    // 2, the course (0,0), (10,0), (10,10) is cut to (0,0), (8,0), (10,10).
    if (leg <= (last ? 1e-3 : reach)) continue;
    from.theta = std::atan2(to.y - from.y, to.x - from.x);
    view.cutCourse.push_back(advanced(from, last ? leg : leg - reach));
  }
}

}  // namespace

LevelBox levelBoxOf(const SceneObject& object) {
  LevelBox box;
  const Transform& t = object.transform();
  box.heading = t.eulerAngles().y;
  const Vec3 scale = t.lossyScale();
  if (const BoxCollider* collider = object.getComponent<BoxCollider>()) {
    // The collider's centre and size are in the object's own space: the centre is carried into the
    // world, and the edges are scaled by magnitude so that a mirrored object still has positive
    // lengths.
    box.center = t.transformPoint(collider->center);
    box.size = {collider->size.x * std::abs(scale.x), collider->size.y * std::abs(scale.y),
                collider->size.z * std::abs(scale.z)};
  } else {
    // With no collider the scale itself serves as the edge lengths, which suits a shape one unit
    // across.
    box.center = t.position();
    box.size = scale;
  }
  return box;
}

PlayArea* LevelReader::playArea() const { return PlayArea::shared(engine_).instance.get(); }

VehicleController* LevelReader::playerController() const {
  PlayArea* area = playArea();
  return area ? area->playerController().get() : nullptr;
}

SceneObject* LevelReader::carObject() const {
  VehicleController* controller = playerController();
  return controller ? &controller->object() : nullptr;
}

// Each part that can't be read, be it controller, body collider or wheels, leaves the defaults of
// `CarGeometry` standing for its figures.
CarGeometry LevelReader::carGeometry() const {
  CarGeometry car;
  VehicleController* controller = playerController();
  if (!controller) return car;
  const Transform& t = controller->transform();
  const Vec3 scale = t.lossyScale();
  if (const BoxCollider* body = controller->object().getComponent<BoxCollider>()) {
    car.length = body->size.z * std::abs(scale.z);
    car.width = body->size.x * std::abs(scale.x);
  }
  // The extremes start inverted, so the first wheel found sets all four. Without wheels `front`
  // stays below `rear`, and the test after the loop keeps the default axle figures.
  double front = -1e9, rear = 1e9, left = 1e9, right = -1e9;
  for (const auto& ref : controller->wheels) {
    const WheelCollider* w = ref.get();
    if (!w) continue;
    // Goes from the wheel's space through the world into the car's, which undoes the car's scale.
    // Multiplying by the scale below brings the distances back to metres.
    const Vec3 local = t.inverseTransformPoint(w->transform().transformPoint(w->center));
    front = std::max(front, static_cast<double>(local.z) * scale.z);
    rear = std::min(rear, static_cast<double>(local.z) * scale.z);
    left = std::min(left, static_cast<double>(local.x) * scale.x);
    right = std::max(right, static_cast<double>(local.x) * scale.x);
  }
  if (front > rear) {
    car.wheelBase = front - rear;
    car.track = right - left;
    // Distance from the rear axle forward to the car's origin: with axles at z -1.3 and 1.4 the
    // wheel base is 2.7 and this is 1.3.
    car.centerAhead = -rear;
  }
  // A full lock of 30 degrees fades to 30 / 1.2 = 25 at manoeuvring speed, and the share leaves
  // 20. A wheel base of 2.6 m then turns on a radius of about 7.1 m, so plans keep some steering
  // in hand for corrections.
  const double lock = controller->maxSteerAngle / (1 + kManoeuvreSpeed / kSteerHalfSpeed) * kPlanningLockShare;
  car.turnRadius = car.wheelBase / std::tan(lock * std::numbers::pi / 180);
  return car;
}

std::optional<Pose2> LevelReader::carMiddle() const {
  const SceneObject* car = carObject();
  if (!car) return std::nullopt;
  return poseOf(car->transform().position(), car->transform().eulerAngles().y);
}

std::optional<Vec3> LevelReader::carPosition() const {
  const SceneObject* car = carObject();
  if (!car) return std::nullopt;
  return car->transform().position();
}

double LevelReader::carForwardSpeed() const {
  const SceneObject* car = carObject();
  const RigidBody* body = car ? car->getComponent<RigidBody>() : nullptr;
  // Only the part of the velocity along the nose counts, so sideways sliding adds nothing.
  return body ? body->velocity().dot(car->transform().forward()) : 0.0;
}

std::vector<LevelBox> LevelReader::checkpoints() const {
  std::vector<LevelBox> boxes;
  if (PlayArea* area = playArea())
    for (const auto& ref : area->checkpoints())
      if (const SceneObject* o = ref.get()) boxes.push_back(levelBoxOf(*o));
  return boxes;
}

int LevelReader::checkpointsPassed() const {
  PlayArea* area = playArea();
  return area ? area->nextCheckpoint() : 0;
}

std::optional<LevelBox> LevelReader::parkingPlace() const {
  PlayArea* area = playArea();
  const SceneObject* place = area ? area->parkingPlace().get() : nullptr;
  if (!place) return std::nullopt;
  return levelBoxOf(*place);
}

int LevelReader::headingRule() const { return engine_.prefs().getInt(prefs_keys::kTurnAround); }

std::vector<TrafficView> LevelReader::traffic() const {
  std::vector<TrafficView> cars;
  TrafficParts parts(engine_);
  readTraffic(cars, parts);
  return cars;
}

void LevelReader::readTraffic(std::vector<TrafficView>& cars, TrafficParts& partsOf) const {
  const std::vector<SceneObject*> found = engine_.findAllWithTag(tags::kAICar);
  // Views are matched to cars by position in the list, so a slot may describe a different car from
  // one reading to the next.
  cars.resize(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SceneObject* o = found[i];
    TrafficView& view = cars[i];
    // The vectors are moved out before the view is reset and put back after, which keeps their
    // storage while every other field returns to its default. Without the reset, a slot could
    // carry over the trigger or the held mark of an earlier reading.
    std::vector<Pose2> course = std::move(view.course), cutCourse = std::move(view.cutCourse);
    course.clear();
    cutCourse.clear();
    view = TrafficView{};
    view.course = std::move(course);
    view.cutCourse = std::move(cutCourse);
    view.object = o;
    view.position = o->transform().position();
    view.heading = o->transform().eulerAngles().y;
    const TrafficParts::Parts& parts = partsOf.of(*o);
    if (parts.body) view.velocity = parts.body->velocity();
    if (parts.box) {
      view.length = parts.box->size.z;
      view.width = parts.box->size.x;
    }
    if (parts.driving) readRoute(*parts.driving, parts.trigger, view);
  }
  // A car braked with another traffic car in its trigger drives on when that one does.
  for (TrafficView& car : cars) {
    // Only a stopped car with a trigger can be held by others. Its own body is left out of the
    // test below, since it may overlap its own trigger.
    if (car.runnable || !car.trigger) continue;
    for (const TrafficView& other : cars)
      if (&other != &car && overlap(*car.trigger, other.body())) car.heldByTraffic = true;
  }
}

}  // namespace vm
