/*
 * Measures whether a level can be played through and turns each measurement into a pass or a
 * failure that names the field at fault. A Checker gathers the solid boxes of world and level,
 * floods a grid of free ground from the start pose, and tests checkpoints and parking place
 * against that flood; overlaps and traffic lanes are tested on the boxes themselves. Failures are
 * collected as report items rather than thrown, so one run can show several. checkLevelFiles does
 * this for the whole set and adds the one check that needs the other levels, the comparison of
 * checkpoint routes.
 */
#include "scenes/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/math/Quat.h"
#include "scenes/CarFactory.h"
#include "scenes/GroundMap.h"
#include "scenes/PlayerCars.h"
#include "state/LevelTable.h"
#include "state/StartPoses.h"
#include "vehicles/CarCollision.h"

namespace vm {

namespace {

/// A parking place must leave this much room around the car: across, along.
constexpr float kBaySpareWidth = 0.8f, kBaySpareLength = 1.0f;
/// Consecutive checkpoints closer than this are passed at once.
constexpr float kMinCheckpointSpacing = 6;
/// A checkpoint's bottom may float this far over its ground and still meet the car's body.
constexpr float kMaxCheckpointLift = 1.0f;
/// How far a route may differ from another's, per checkpoint, and still be the same route.
constexpr float kSameRouteDistance = 1.0f;
/// Free ground the car must have straight ahead of its start pose, metres.
constexpr float kClearAhead = 8;
/// Tolerance of heights that should meet, metres.
constexpr float kHeightSlack = 0.05f;
/// The heading the car may stray from the place's axis while it parks.
constexpr int kParkingSlack = 5;
/// Room on each side of a traffic car's body that its lane takes up, metres.
constexpr float kLaneMargin = 0.5f;
/// A checkpoint passed within this many degrees of a lane's direction is passed along the lane.
constexpr float kAlongLane = 30;
/// A checkpoint's middle floats about this high over its ground, metres.
constexpr float kGateLift = 1.5f;

// Fixed notation keeps the stream from switching to exponents for very large or small values;
// 0.456 with two digits gives "0.46".
std::string fixed(float v, int digits = 2) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(digits);
  out << v;
  return out.str();
}

// Keeps references to the world and the level, so both must outlive it. The checks append to one
// shared report, so a second run() on the same Checker would list its items twice.
class Checker {
 public:
  Checker(const WorldLayout& world, const LevelLayout& level, const std::string& fileName)
      : world_(world),
        level_(level),
        ground_(world, &level),
        where_(fileName + ": level " + std::to_string(level.mode) + "-" + std::to_string(level.level)) {
    report_.file = fileName;
    report_.mode = level.mode;
    report_.level = level.level;
  }

  LevelCheckReport run() {
    const auto params = levelParameters(level_.mode, level_.level);
    const auto pose = startPose(level_.mode, level_.level);
    const PlayerCarKind& car = kPlayerCars.at(static_cast<std::size_t>(params->car));
    checkStart(*pose, car);
    // World solids go in first and the level's obstacles after them. checkOverlaps tells the two
    // apart by index alone, so this order must stay.
    std::vector<FlatBox> solids;
    for (const PlacedBox& b : world_.solids) solids.push_back(FlatBox::of(b));
    for (const PlacedBox& b : level_.obstacles) solids.push_back(FlatBox::of(b));
    ReachGrid grid = reachGrid(solids, car);
    // The grid queries below read what this flood reached, so it has to come first. If it finds no
    // room, only the look ahead is skipped; the other checks still run and add their own results.
    const bool flooded = grid.floodFrom(pose->position.x, pose->position.y, pose->position.z);
    if (!flooded)
      fail("start", "start pose", "no free ground around the start pose for the car to move");
    else
      checkWayAhead(grid, *pose);
    checkCheckpoints(grid);
    checkParking(grid, car, params->turnAround);
    checkOverlaps(solids);
    checkTraffic(solids);
    return report_;
  }

 private:
  void pass(const std::string& check, const std::string& detail) { report_.items.push_back({check, true, detail}); }
  // Records the failure and lets the caller go on. The detail starts with file, level and field,
  // so it can be read apart from its report, while a pass carries just the measurement.
  void fail(const std::string& check, const std::string& field, const std::string& reason) {
    report_.items.push_back({check, false, where_ + ": " + field + ": " + reason});
  }

  // Tests the ground under each wheel corner, half a track to the side and half a wheelbase along.
  // The wheelbase is the level's car's own; track, clearance, wheel radius and suspension come
  // from the default CarPlan. The first bad wheel ends the check, so it adds exactly one item.
  void checkStart(const StartPose& pose, const PlayerCarKind& car) {
    const CarPlan plan;
    const float mount = pose.position.y + plan.bodyClearance;
    const float h = pose.heading * kDegToRad;
    float worstDrop = 0;
    for (const float side : {-1.0f, 1.0f}) {
      for (const float axle : {-1.0f, 1.0f}) {
        const float across = side * plan.track / 2, along = axle * car.wheelBase() / 2;
        // Turns the corner's offset by the heading: forward is (sin h, cos h) and right is (cos h,
        // -sin h) in x and z. At heading 90 the car faces +x, so an offset along the car moves x.
        const float x = pose.position.x + std::cos(h) * across + std::sin(h) * along;
        const float z = pose.position.z - std::sin(h) * across + std::cos(h) * along;
        const auto ground = ground_.groundBelow(x, z, mount);
        if (!ground) return fail("start", "start pose", "no ground under the wheel at " + fixed(x) + ", " + fixed(z));
        // The gap left under the wheel with its suspension fully extended. With the mount at 1.0,
        // a radius of 0.35, a suspension of 0.2 and ground at 0.3, the wheel hangs 0.15 m. A
        // negative gap means the spring is already pressed, and worstDrop then stays at 0 or more.
        const float drop = mount - plan.wheelRadius - plan.suspensionDistance - *ground;
        if (drop > kMaxStartDrop)
          return fail("start", "start pose",
                      "a wheel hangs " + fixed(drop) + " m over the ground at " + fixed(x) + ", " + fixed(z));
        // Here the suspension is left out: ground above the wheel's lowest point at full
        // compression cannot be taken up by the spring. With the mount at 1.0 and a radius of
        // 0.35, ground higher than 0.70 fails, slack included.
        if (*ground > mount - plan.wheelRadius + kHeightSlack)
          return fail("start", "start pose", "a wheel is sunk into the ground at " + fixed(x) + ", " + fixed(z));
        worstDrop = std::max(worstDrop, drop);
      }
    }
    pass("start", "all four wheels over ground, settling at most " + fixed(worstDrop) + " m");
  }

  /// The car starts facing a way it can drive: free ground straight ahead for a car length and more.
  void checkWayAhead(const ReachGrid& grid, const StartPose& pose) {
    const float h = pose.heading * kDegToRad;
    // Samples the line one grid cell apart, starting under the car itself. The height range
    // reaches 1 m below the pose but only the slack above it, so ground sloping down ahead is
    // accepted within that metre.
    for (float d = 0; d <= kClearAhead; d += ReachGrid::kCell) {
      const float x = pose.position.x + std::sin(h) * d, z = pose.position.z + std::cos(h) * d;
      if (!grid.reached(x, z, pose.position.y - 1, pose.position.y + kHeightSlack))
        return fail("start", "start pose", "the way ahead is blocked " + fixed(d, 1) + " m in front of the car");
    }
    pass("start ahead", "free ground for " + fixed(kClearAhead, 0) + " m ahead");
  }

  ReachGrid reachGrid(const std::vector<FlatBox>& solids, const PlayerCarKind& car) const {
    // The bounds start inside out so that the first ground patch replaces them all. Only the
    // world's patches widen them, so the grid spans the world's ground, whatever the level places.
    // Half the car's width is passed along, which makes the flood depend on the level's car.
    float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (const GroundPatch& g : world_.grounds) {
      minX = std::min(minX, g.minX), minZ = std::min(minZ, g.minZ);
      maxX = std::max(maxX, g.maxX), maxZ = std::max(maxZ, g.maxZ);
    }
    return ReachGrid(ground_, solids, car.size.x / 2, minX, minZ, maxX, maxZ);
  }

  void checkCheckpoints(const ReachGrid& grid) {
    bool ok = true;
    for (std::size_t i = 0; i < level_.checkpoints.size(); ++i) {
      const PlacedBox& c = level_.checkpoints[i];
      const std::string field = "checkpoints[" + std::to_string(i) + "]";
      const FlatBox box = FlatBox::of(c);
      // Searching from just above the box's bottom finds the floor the checkpoint belongs to, not
      // a deck over it; the slack still admits ground that meets the bottom exactly.
      const auto ground = ground_.groundBelow(c.position.x, c.position.z, box.bottom + kHeightSlack);
      if (!ground) {
        fail("checkpoints", field + ".position", "no ground under the checkpoint");
        ok = false;
        // Also skips this checkpoint's spacing test. The next checkpoint is still measured against
        // it.
        continue;
      }
      if (box.bottom - *ground > kMaxCheckpointLift) {
        fail("checkpoints", field + ".position", "floats " + fixed(box.bottom - *ground) + " m over its ground");
        ok = false;
      } else if (!grid.reached(c.position.x, c.position.z, *ground - kHeightSlack, *ground + kHeightSlack)) {
        fail("checkpoints", field + ".position", "the car cannot reach it from the start");
        ok = false;
      }
      if (i > 0) {
        const Vec3 d = c.position - level_.checkpoints[i - 1].position;
        // Only horizontal distance to the previous checkpoint counts, so height does not help: a
        // step of 3 m in x and 4 m in z is 5 m and fails, while exactly 6 m passes. A route may
        // come back near an earlier checkpoint.
        if (std::hypot(d.x, d.z) < kMinCheckpointSpacing) {
          fail("checkpoints", field + ".position",
               "lies within " + fixed(kMinCheckpointSpacing, 0) + " m of the checkpoint before it");
          ok = false;
        }
      }
    }
    if (ok)
      pass("checkpoints",
           std::to_string(level_.checkpoints.size()) + " checkpoints over reachable ground, spaced for the route");
  }

  void checkParking(const ReachGrid& grid, const PlayerCarKind& car, int rule) {
    const PlacedBox& p = level_.parking;
    const FlatBox box = FlatBox::of(p);
    bool ok = true;
    // The place is a slab on the ground: its bottom meets the ground under it.
    GroundMap bare(world_, nullptr);
    // This map is built without the level, so nothing the level places can pass for the ground
    // under the slab. Reachability below uses the level's own grid instead, and asks at the slab's
    // top, where the car would stand.
    const auto ground = bare.groundBelow(p.position.x, p.position.z, box.bottom + kHeightSlack);
    if (!ground || std::abs(box.bottom - *ground) > kHeightSlack) {
      fail("parking", "parking.position",
           ground ? "its bottom lies " + fixed(box.bottom - *ground) + " m off the ground"
                  : "no ground under the parking place");
      ok = false;
    } else if (!grid.reached(p.position.x, p.position.z, box.top - kHeightSlack, box.top + kHeightSlack)) {
      fail("parking", "parking.position", "the car cannot reach it from the start");
      ok = false;
    }
    // The shorter side is taken as the width, so a place may be written with its long side on x or
    // z. The spare room is the total for both sides: a car of 1.8 x 4.5 m needs at least 2.6 x 5.5
    // m.
    const float width = std::min(p.size.x, p.size.z), length = std::max(p.size.x, p.size.z);
    if (width < car.size.x + kBaySpareWidth || length < car.size.z + kBaySpareLength) {
      fail("parking", "parking.size",
           fixed(width) + " x " + fixed(length) + " m is too tight for the " + car.name + " (needs " +
               fixed(car.size.x + kBaySpareWidth) + " x " + fixed(car.size.z + kBaySpareLength) + ")");
      ok = false;
    }
    if (ok) pass("parking", "on reachable ground, " + fixed(width) + " x " + fixed(length) + " m for the " + car.name);

    // The car parks along the place's long side, facing either way.
    const float axis = p.size.z >= p.size.x ? p.heading : p.heading + 90;
    std::vector<int> accepted;
    for (const float facing : {axis, axis + 180}) {
      // Brings the heading to a whole degree from 0 to 359. The inner fmod keeps the sign, so -90
      // gets 360 added and becomes 270; the last remainder catches rounding, as 359.7 rounds to
      // 360 and must become 0.
      const int h = static_cast<int>(std::lround(std::fmod(std::fmod(facing, 360.0f) + 360.0f, 360.0f))) % 360;
      // A facing counts only if the rule accepts every whole degree within the slack, so that a
      // slightly crooked car still passes. For 0 that means 355 to 359 and 0 to 5, hence the wrap
      // of negative sums.
      bool fits = true;
      for (int slack = -kParkingSlack; slack <= kParkingSlack; ++slack)
        fits = fits && CarCollision::headingPasses(rule, ((h + slack) % 360 + 360) % 360);
      if (fits) accepted.push_back(h);
    }
    // One accepted direction is enough, since the player may choose which way to face; the check
    // fails only when both are refused.
    if (accepted.empty())
      return fail("heading", "parking.heading",
                  "a car along the place faces " + fixed(axis, 0) + " or the opposite way, which the rule " +
                      std::to_string(rule) + " refuses");
    std::string facing;
    for (int h : accepted) facing += (facing.empty() ? "" : " or ") + std::to_string(h);
    pass("heading", "rule " + std::to_string(rule) + " met facing " + facing);
  }

  void checkOverlaps(const std::vector<FlatBox>& solids) {
    bool ok = true;
    const auto probe = [&](const PlacedBox& target, const std::string& field) {
      const FlatBox box = FlatBox::of(target);
      for (std::size_t i = 0; i < solids.size(); ++i)
        if (solids[i].overlaps(box)) {
          // Maps the index back to its source list: with 40 world solids, index 42 is obstacle 2.
          // Each overlap is reported, so one target can add several failures.
          const bool inWorld = i < world_.solids.size();
          const PlacedBox& other = inWorld ? world_.solids[i] : level_.obstacles[i - world_.solids.size()];
          fail("clear", field,
               "overlaps " + std::string(inWorld ? "the world's " : "obstacle ") + other.name + " at " +
                   fixed(other.position.x) + ", " + fixed(other.position.z));
          ok = false;
        }
    };
    for (std::size_t i = 0; i < level_.checkpoints.size(); ++i)
      probe(level_.checkpoints[i], "checkpoints[" + std::to_string(i) + "]");
    probe(level_.parking, "parking");
    if (ok) pass("clear", "no obstacle overlaps a checkpoint or the parking place");
  }

  void checkTraffic(const std::vector<FlatBox>& solids) {
    bool ok = true;
    for (std::size_t c = 0; c < level_.traffic.size(); ++c) {
      const LevelTrafficCar& car = level_.traffic[c];
      // Traffic cars are built on the default car's body.
      const CarPlan plan;
      // The start point is at ground level, so the box is raised by the clearance and half the
      // body's height to put its centre where the body's centre is.
      const PlacedBox body{car.name, car.start + Vec3{0, plan.bodyClearance + plan.bodySize.y / 2, 0}, car.heading,
                           plan.bodySize};
      for (const FlatBox& solid : solids)
        if (solid.overlaps(FlatBox::of(body))) {
          fail("traffic", "traffic[" + std::to_string(c) + "].start", "the car starts inside a wall or an obstacle");
          ok = false;
          // One solid is enough to blame the start, which keeps this to one failure per car.
          break;
        }
      for (std::size_t w = 0; w < car.route.size(); ++w) {
        const Vec3 p = car.route[w];
        // The search starts 1 m above the waypoint so that ground slightly higher than it is found
        // too; the next test then allows 1 m either way.
        const auto ground = ground_.groundBelow(p.x, p.z, p.y + 1);
        if (!ground || std::abs(*ground - p.y) > 1) {
          fail("traffic", "traffic[" + std::to_string(c) + "].route[" + std::to_string(w) + "]",
               "no ground at the waypoint's height");
          ok = false;
        }
      }
      // The car steers for its next waypoint; one straight behind it gives no direction,
      // so a loop of two waypoints sends it on past its end.
      if (car.loop && car.route.size() < 3) {
        fail("traffic", "traffic[" + std::to_string(c) + "].route",
             "a looping route needs three waypoints or more (the car cannot turn back for one right behind it)");
        ok = false;
      }
      // The call stands first on purpose: with `ok` first, an earlier failure would short-circuit
      // it and the lane faults would go unreported.
      ok = checkLanes(c, plan) && ok;
    }
    if (ok)
      pass("traffic", std::to_string(level_.traffic.size()) +
                          " traffic routes on the ground, clear of every checkpoint and the parking place");
  }

  /// No lane of the car's route runs through the parking place or along the way through a
  /// checkpoint (crossing one is fair): the player would stand in the lane while the
  /// traffic waits for it, and a car there could stop the player for good.
  bool checkLanes(std::size_t c, const CarPlan& plan) {
    const LevelTrafficCar& car = level_.traffic[c];
    std::vector<Vec3> points = car.route;
    // Closes the loop so that the stretch from the last waypoint back to the first is checked as
    // well. A fault there is reported under the last waypoint, as each lane takes the index of its
    // starting point.
    if (car.loop && points.size() > 2) points.push_back(points.front());
    bool ok = true;
    for (std::size_t w = 0; w + 1 < points.size(); ++w) {
      const Vec3 a = points[w], b = points[w + 1];
      const float dx = b.x - a.x, dz = b.z - a.z;
      const float length = std::sqrt(dx * dx + dz * dz);
      // Makes the stretch one box centred between its ends. atan2 takes x first because heading 0
      // faces +z, so a stretch along +x gets 90 degrees. Adding a body length lets half a car
      // stick out past each waypoint. The extra 2 m of height reach 1 m below the midpoint's
      // height and 1 m above the body's top there.
      const PlacedBox lane{"lane",
                           (a + b) * 0.5f + Vec3{0, plan.bodySize.y / 2, 0},
                           std::atan2(dx, dz) / kDegToRad,
                           {plan.bodySize.x + 2 * kLaneMargin, plan.bodySize.y + 2, length + plan.bodySize.z}};
      const FlatBox band = FlatBox::of(lane);
      const auto fault = [&](const std::string& what) {
        fail("traffic", "traffic[" + std::to_string(c) + "].route[" + std::to_string(w) + "]", what);
        ok = false;
      };
      for (std::size_t i = 0; i < level_.checkpoints.size(); ++i) {
        const PlacedBox& gate = level_.checkpoints[i];
        // Folds the angle into -90 to 90, so driving the lane either way counts the same. A gate
        // at 170 over a lane at 0 gives -10 and runs along it; a gate at 90 gives 90 and merely
        // crosses.
        const float across = std::remainder(gate.heading - lane.heading, 180.0f);
        // Compares the gate's height, from its middle down to about its ground, with the band, so
        // a lane on another floor is not blamed for a checkpoint above or below it.
        const bool sameFloor = gate.position.y > band.bottom && gate.position.y - kGateLift < band.top;
        if (sameFloor && band.contains(gate.position.x, gate.position.z) && std::abs(across) < kAlongLane)
          fault("its lane runs along the way through checkpoints[" + std::to_string(i) + "]");
      }
      // Unlike a checkpoint, the parking place may not even be crossed, so the direction plays no
      // part here.
      if (band.overlaps(FlatBox::of(level_.parking))) fault("its lane runs through the parking place");
    }
    return ok;
  }

  const WorldLayout& world_;
  const LevelLayout& level_;
  GroundMap ground_;
  std::string where_;
  LevelCheckReport report_;
};

// Compares checkpoints pair by pair in order, heights included. The same places in reverse order
// therefore make a different route, and two levels without checkpoints count as the same.
bool sameRoute(const LevelLayout& a, const LevelLayout& b) {
  if (a.checkpoints.size() != b.checkpoints.size()) return false;
  for (std::size_t i = 0; i < a.checkpoints.size(); ++i) {
    const Vec3 d = a.checkpoints[i].position - b.checkpoints[i].position;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kSameRouteDistance) return false;
  }
  return true;
}

}  // namespace

bool LevelCheckReport::passed() const {
  // A report with no items counts as passed.
  return std::all_of(items.begin(), items.end(), [](const LevelCheckItem& i) { return i.passed; });
}

LevelCheckReport checkLevel(const WorldLayout& world, const LevelLayout& level, const std::string& fileName) {
  return Checker(world, level, fileName).run();
}

std::vector<LevelCheckReport> checkLevelFiles(const std::filesystem::path& assets,
                                              const std::function<void(const LevelCheckReport&)>& onChecked) {
  const WorldLayout world = loadWorldLayout(assets / "world" / "world.json");
  const LevelSet set = loadLevelSet(assets / "levels");
  std::vector<LevelCheckReport> reports;
  std::size_t loaded = 0;
  for (int mode = 1; mode <= kModes; ++mode) {
    for (int level = 1; level <= kLevelsPerMode; ++level) {
      const std::string file = levelFile({}, mode, level).filename().string();
      if (auto it = set.refused.find({mode, level}); it != set.refused.end()) {
        reports.push_back({file, mode, level, {{"load", false, it->second}}});
        if (onChecked) onChecked(reports.back());
        continue;
      }
      // `set.levels` is read as holding just the levels that loaded, in this loop's order, so the
      // index moves on only here. If 1-2 was refused, 1-1 takes entry 0 and 1-3 entry 1.
      const LevelLayout& layout = set.levels[loaded++];
      LevelCheckReport report = checkLevel(world, layout, file);
      const std::string where = file + ": level " + std::to_string(mode) + "-" + std::to_string(level);
      LevelCheckItem unique{"route", true, "its checkpoint route is its own"};
      // The level is told from itself by address, which works because `layout` refers into this
      // same list. Both levels of a matching pair fail, each naming the first match it meets.
      for (const LevelLayout& other : set.levels)
        if (&other != &layout && sameRoute(layout, other)) {
          unique = {"route", false,
                    where + ": checkpoints: the same route as level " + std::to_string(other.mode) + "-" +
                        std::to_string(other.level)};
          break;
        }
      report.items.push_back(unique);
      reports.push_back(std::move(report));
      // Called once the route item is in, so the callback sees the finished report. The reference
      // points into a growing vector, so a callback that needs the report later must copy it.
      if (onChecked) onChecked(reports.back());
    }
  }
  return reports;
}

}  // namespace vm
