#include "driver/TrafficWatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vm {

namespace {

/// Seconds of a traffic car's course that are looked at, and the step between looks.
constexpr double kForesight = 2.5;
constexpr double kLookStep = 0.25;
/// Metres between the poses looked at along a traffic car's course.
constexpr double kCourseStep = 1;
/// Room kept from a moving car, and from a standing one, beyond the two cars' bodies, metres.
constexpr double kMovingGap = 0.9;
constexpr double kStandingGap = 0.2;

/// How deep the point lies inside the rectangle `body` grown by `grow` metres (negative:
/// outside it), `facing` the facing of the body's middle.
double depthInside(const GroundRect& body, Facing facing, double grow, double x, double y) {
  const double fx = facing.cos, fy = facing.sin;
  const double dx = x - body.middle.x, dy = y - body.middle.y;
  const double along = dx * fx + dy * fy, across = -dx * fy + dy * fx;
  return std::min(body.halfLength + grow - std::abs(along), body.halfWidth + grow - std::abs(across));
}

/// Points that stand for the car's body: along its axis, each for a disc as wide as the car.
constexpr int kPointsPerPose = 3;
/// The points of the first metre and a half of path: a car standing for this one lets it drive off them.
constexpr std::size_t kLeavingPoints = 4 * kPointsPerPose;

/// The stretch of path looked at: every half metre, the points standing for the car's body there.
std::vector<Pose2> bodyPointsAhead(const std::vector<PathSample>& path, std::size_t from, double lookMetres,
                                   const CarGeometry& car) {
  std::vector<Pose2> ahead;
  double travelled = 0, sinceLast = 1e9;
  for (std::size_t i = from; i < path.size() && travelled <= lookMetres; ++i) {
    if (sinceLast >= 0.5) {
      // `middleOf` and `advanced` along one facing, its cosine and sine worked out once.
      const Pose2& axle = path[i].pose;
      const Facing facing = facingOf(axle);
      const Pose2 middle{axle.x + car.centerAhead * facing.cos, axle.y + car.centerAhead * facing.sin, axle.theta};
      const double half = std::max(0.0, car.length / 2 - car.width / 2);
      static_assert(kPointsPerPose == 3);
      for (double offset : {-half, 0.0, half})
        ahead.push_back({middle.x + offset * facing.cos, middle.y + offset * facing.sin, middle.theta});
      sinceLast = 0;
    }
    if (i + 1 < path.size()) {
      const double step = distanceBetween(path[i].pose, path[i + 1].pose);
      travelled += step;
      sinceLast += step;
    }
  }
  return ahead;
}

/// A car that stays where it stands is in the way only where the path leads deeper
/// towards it than the car already stands (so a car that stopped close by does not hold
/// this one for good when the path leads away).
bool pathRunsInto(const GroundRect& other, const std::vector<Pose2>& ahead, double grow) {
  const Facing facing = facingOf(other.middle);
  double now = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kPointsPerPose) && i < ahead.size(); ++i)
    now = std::max(now, depthInside(other, facing, grow, ahead[i].x, ahead[i].y));
  for (const Pose2& point : ahead)
    if (depthInside(other, facing, grow, point.x, point.y) > now + 0.05) return true;
  return false;
}

/// A circle round every point of a stretch looked at.
struct Reach {
  double x = 0, y = 0, radius = -1;
};
Reach reachOf(const std::vector<Pose2>& points) {
  if (points.empty()) return {};
  double x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
  for (const Pose2& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  Reach reach{(x0 + x1) / 2, (y0 + y1) / 2, 0};
  double farthest = 0;
  for (const Pose2& p : points)
    farthest = std::max(farthest, (p.x - reach.x) * (p.x - reach.x) + (p.y - reach.y) * (p.y - reach.y));
  reach.radius = std::sqrt(farthest);
  return reach;
}

/// Some point of `ahead` (within `reach`) lies within `grow` of a body of `other`'s size
/// at `middle`. A point inside the grown body lies within its half diagonal of its middle:
/// a body whose middle lies farther than that from every point (with a millimetre for
/// rounding) is not looked at point by point.
class BodyCheck {
 public:
  BodyCheck(const TrafficView& other, double grow, const std::vector<Pose2>& ahead)
      : halfLength_(other.length / 2), halfWidth_(other.width / 2), grow_(grow), ahead_(ahead), reach_(reachOf(ahead)) {
    const double corner = std::hypot(halfLength_ + grow, halfWidth_ + grow) + reach_.radius + 1e-3;
    within_ = corner * corner;
  }

  bool meets(const Pose2& middle, Facing facing) const {
    const double dx = middle.x - reach_.x, dy = middle.y - reach_.y;
    if (reach_.radius < 0 || dx * dx + dy * dy > within_) return false;
    const GroundRect body{middle, halfLength_, halfWidth_};
    for (const Pose2& point : ahead_)
      if (depthInside(body, facing, grow_, point.x, point.y) >= 0) return true;
    return false;
  }

 private:
  double halfLength_, halfWidth_, grow_;
  const std::vector<Pose2>& ahead_;
  Reach reach_;
  double within_ = 0;
};

/// Some point of `ahead` lies within `grow` of the car's body anywhere from `nearest` to
/// `farthest` metres along its course, driven with its corners cut or not.
bool courseCrosses(const TrafficView& other, double nearest, double farthest, const std::vector<Pose2>& ahead,
                   double grow) {
  const BodyCheck check(other, grow, ahead);
  for (const std::vector<Pose2>* line : {&other.course, &other.cutCourse}) {
    const CourseWalk walk(other, *line);
    for (double s = nearest;; s = std::min(s + kCourseStep, farthest)) {
      Facing facing;
      const Pose2 middle = walk.at(s, facing);
      if (check.meets(middle, facing)) return true;
      if (s >= farthest) break;
    }
  }
  return false;
}

/// A car moving without a route to follow (pushed, say) keeps its velocity.
bool driftCrosses(const TrafficView& other, const std::vector<Pose2>& ahead, double grow) {
  const Facing facing = facingOf(other.body().middle);
  const BodyCheck check(other, grow, ahead);
  for (double t = 0; t <= kForesight; t += kLookStep) {
    Pose2 middle = other.body().middle;
    middle.x += other.velocity.x * t;
    middle.y += other.velocity.z * t;
    if (check.meets(middle, facing)) return true;
  }
  return false;
}

}  // namespace

TrafficVerdict TrafficWatch::verdict(const std::vector<TrafficView>& traffic, const std::vector<PathSample>& path,
                                     std::size_t from, double lookMetres, const Pose2& rearAxle) const {
  TrafficVerdict verdict;
  if (traffic.empty()) return verdict;
  const GroundRect self = bodyOf(rearAxle, car_);
  // Laid out once the first car comes near enough to matter: most frames none does.
  std::vector<Pose2> ahead;
  bool aheadLaidOut = false;
  for (std::size_t index = 0; index < traffic.size(); ++index) {
    const TrafficView& other = traffic[index];
    // A car too far off to reach the stretch looked at within the foresight is left out.
    const double fastest =
        std::max(static_cast<double>(std::hypot(other.velocity.x, other.velocity.z)), other.topSpeed);
    const double apart = std::hypot(other.position.x - self.middle.x, other.position.z - self.middle.y);
    if (apart > lookMetres + car_.length + other.length + fastest * kForesight) continue;
    if (!aheadLaidOut) {
      ahead = bodyPointsAhead(path, from, lookMetres, car_);
      aheadLaidOut = true;
    }
    bool inTheWay = false;
    const bool waitsForUs = other.waitingFor(self);
    if (other.course.empty() || !other.drivesOn(self)) {
      // No route to follow: it stays where it stands, or rolls on as it moves.
      inTheWay = other.standing() ? pathRunsInto(other.body(), ahead, car_.width / 2 + kStandingGap)
                                  : driftCrosses(other, ahead, car_.width / 2 + kMovingGap);
    } else if (waitsForUs) {
      // It moves off as soon as this car leaves its trigger: beyond the first metres, the
      // path must neither run into it nor lie where it drives first.
      std::vector<Pose2> beyond;
      for (std::size_t i = std::min(ahead.size(), kLeavingPoints); i < ahead.size(); ++i)
        if (!overlap(*other.trigger, {ahead[i], 0, 0})) beyond.push_back(ahead[i]);
      inTheWay = pathRunsInto(other.body(), ahead, car_.width / 2 + kStandingGap) ||
                 courseCrosses(other, 0, other.topSpeed * kForesight, beyond, car_.width / 2 + kStandingGap);
    } else {
      // The stretch ahead is looked at whole, whenever the car gets there: so the car is
      // looked for anywhere it may be within the foresight, from here to where its top
      // speed takes it.
      inTheWay = courseCrosses(other, 0, fastest * kForesight, ahead, car_.width / 2 + kMovingGap);
    }
    if (!inTheWay) continue;
    verdict.inTheWay.push_back(index);
    verdict.deadlock = verdict.deadlock || waitsForUs;
  }
  return verdict;
}

bool TrafficWatch::outOfTheWay(const std::vector<TrafficView>& traffic, const Pose2& rearAxle, const Pose2& now,
                               double margin) const {
  const GroundRect self = bodyOf(now, car_);
  const GroundRect there = bodyOf(rearAxle, car_).grown(margin);
  for (const TrafficView& other : traffic) {
    if (!other.drivesOn(self)) continue;
    if (overlap(there, other.body()) || (other.trigger && overlap(there, *other.trigger))) return false;
    for (const std::vector<Pose2>* line : {&other.course, &other.cutCourse}) {
      for (std::size_t i = 0; i + 1 < line->size(); ++i) {
        const Pose2& a = (*line)[i];
        const Pose2& b = (*line)[i + 1];
        const double leg = distanceBetween(a, b);
        const GroundRect swept{
            {(a.x + b.x) / 2, (a.y + b.y) / 2, a.theta}, leg / 2 + other.length / 2, other.width / 2};
        if (overlap(there, swept)) return false;
      }
    }
  }
  return true;
}

FloorMap TrafficWatch::withTraffic(const FloorMap& map, const std::vector<TrafficView>& traffic, double margin) const {
  FloorMap copy = map;
  std::vector<bool> marked(static_cast<std::size_t>(map.layers()), false);
  for (const TrafficView& other : traffic) {
    const auto layer = map.layerAt(other.position.x, other.position.z, other.position.y);
    if (!layer) continue;
    OccupancyGrid& grid = copy.grid(*layer);
    const GroundRect body = other.body().grown(margin);
    const Facing facing = facingOf(body.middle);
    const double reach = std::hypot(body.halfLength, body.halfWidth);
    for (int r = grid.rowOf(other.position.z - reach); r <= grid.rowOf(other.position.z + reach); ++r)
      for (int c = grid.colOf(other.position.x - reach); c <= grid.colOf(other.position.x + reach); ++c)
        if (depthInside(body, facing, 0, grid.centerX(c), grid.centerY(r)) >= 0) grid.setBlocked(c, r, true);
    marked[static_cast<std::size_t>(*layer)] = true;
  }
  // Once a layer, however many cars stand on it.
  for (int layer = 0; layer < copy.layers(); ++layer)
    if (marked[static_cast<std::size_t>(layer)]) copy.grid(layer).updateClearance();
  return copy;
}

}  // namespace vm
