/*
 * Drives the player's car frame by frame through the game's own input, from surveying the ground
 * to standing in the parking place. Update first settles the cases with nothing to drive (no
 * level, a result on show, a crash, a dead engine), then makes sure of a map and a plan, and hands
 * the frame to drive. The steps talk through shared state: needPlan_ asks the next drivable frame
 * for a plan, an empty map_ for a survey before it, and timers of waiting and standing decide when
 * drive gives up its path for another.
 */
#include "driver/Driver.h"

#include <algorithm>
#include <cmath>

#include "driver/LevelReader.h"
#include "driver/LevelSurvey.h"
#include "driver/TrafficWatch.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Panel.h"
#include "play/PlayArea.h"
#include "rewind/TimeKeeper.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

/// Below this speed the car counts as standing, m/s.
constexpr double kStanding = 0.3;

bool panelShown(const Ref<Panel>& panel) { return panel && panel->shown(); }

}  // namespace

VM_DEFINE_COMPONENT(Driver)

void Driver::describe(Describe<Driver>& d) {
  d.property("activity", [](const Driver& driver) { return driver.activity(); })
      .property("plansMade", [](const Driver& driver) { return driver.plansMade(); })
      .property("planComplete", [](const Driver& driver) { return driver.planComplete(); })
      .property("secondsYielded", [](const Driver& driver) { return driver.secondsYielded(); })
      .property("backUps", [](const Driver& driver) { return driver.backUps(); })
      .property("waysMade", [](const Driver& driver) { return driver.waysMade(); });
}

void Driver::setControls(double throttle, double brake, double steer) {
  engine().input().setDriving({static_cast<float>(throttle), static_cast<float>(brake), static_cast<float>(steer), 0});
}

void Driver::OnDisable() { setControls(0, 0, 0); }

void Driver::Update() {
  const LevelReader level(engine());
  PlayArea* area = level.playArea();
  VehicleController* car = level.playerController();
  if (!area || !car) {
    activity_ = "waiting";
    return;
  }
  if (panelShown(area->panels().GameWinAlert) || panelShown(area->panels().GameLossAlert)) {
    activity_ = "done";
    setControls(0, 1, 0);
    return;
  }
  // Tested before the engine and input check below, which would otherwise return early and leave a
  // crash unanswered if the crash had stopped either.
  if (area->gameOver()) {
    setControls(0, 0, 0);
    answerCrash(*area);
    return;
  }
  if (!car->engineRunning() || !car->inputEnabled) {
    activity_ = "waiting";
    setControls(0, 0, 0);
    return;
  }
  // The survey must come first: it creates the map, planner and follower that replan dereferences.
  if (!map_) survey();
  if (needPlan_) replan(false);
  drive(*area, *car, engine().time().deltaTime());
}

// Works over several frames: first the rewind alert is answered, then, once the rewind controls
// show and the rewinding itself has ended, play is resumed. resumeAsked_ keeps the resume to one
// request per alert.
void Driver::answerCrash(PlayArea& area) {
  if (panelShown(area.panels().RewindAlert)) {
    // A rewind that costs a video is not the driver's to buy: the level is lost.
    if (area.rewindCostsVideo())
      area.CloseRewindClick();
    else
      area.ShowAddRewind();
    resumeAsked_ = false;
    return;
  }
  if (area.controlsShown()) {
    activity_ = "rewinding";
    if (!TimeKeeper::state(engine()).isRewinding && !resumeAsked_) {
      resumeAsked_ = true;
      area.ResumeRewind();
      needPlan_ = true;
      // These timers belong to the moment before the crash; a leftover backingUp_ would send the
      // car backing up as soon as play resumes.
      stuckFor_ = backingUp_ = yieldingFor_ = parkedFor_ = deadlockFor_ = 0;
    }
  }
}

// Replaces the map together with the planner, whose knowledge of the goals belongs to the old map,
// and the follower, which then has no path until replan sets one. A border widened earlier is
// kept, so a later survey does not start small again.
void Driver::survey() {
  const LevelReader level(engine());
  car_ = level.carGeometry();
  FollowerSettings following = settings.follower;
  following.maxSteerAngle = level.playerController()->maxSteerAngle;
  follower_ = std::make_unique<PathFollower>(*car_, following);
  if (border_ <= 0) border_ = settings.scanBorder;
  map_ = surveyLevel(engine(), settings.scan, border_);
  planner_.emplace(*car_, settings.planner, settings.clearance, settings.tightClearance);
  // Summed over the layers: a cell with ground on two of them counts twice, so the total can
  // exceed the columns times rows logged beside it.
  int free = 0;
  const OccupancyGrid& shape = map_->grid(0);
  for (int layer = 0; layer < map_->layers(); ++layer)
    for (int r = 0; r < shape.rows(); ++r)
      for (int c = 0; c < shape.cols(); ++c) free += map_->ownHeight(layer, c, r) ? 1 : 0;
  engine().log().debug("driver: surveyed the ground, " + std::to_string(free) + " drivable cells of " +
                       std::to_string(shape.cols() * shape.rows()) + " on " + std::to_string(map_->layers()) +
                       (map_->layers() == 1 ? " layer" : " layers"));
}

// Tries a plan around the cars in the way first, if there are any, and falls back to the usual map
// when that plan is incomplete. Even an incomplete route is handed to the follower.
void Driver::replan(bool aroundTraffic) {
  const LevelReader level(engine());
  const Pose2 middle = *level.carMiddle();
  const double ground = level.carPosition()->y;
  // Standing cars (parked, waiting to be woken) are planned round like obstacles; after
  // waiting too long for traffic, every car is.
  std::vector<TrafficView> inTheWay;
  for (const TrafficView& car : traffic())
    if (aroundTraffic || car.standing()) inTheWay.push_back(car);
  route_ = {};
  if (!inTheWay.empty()) {
    // A map of its own with those cars on it, and a planner that knows nothing of the usual map.
    const FloorMap withTraffic = TrafficWatch(*car_).withTraffic(*map_, inTheWay, 0.5);
    PlannerSettings quick = settings.planner;
    quick.maxExpansions = settings.trafficExpansions;
    const RoutePlanner planner(*car_, quick, settings.clearance, settings.tightClearance,
                               settings.trafficPlanExpansions);
    route_ = planner.plan(withTraffic, middle, ground, level.checkpoints(), level.checkpointsPassed(),
                          level.parkingPlace(), level.headingRule());
    // Only plans around all traffic count here, as they alone set how long drive yields before the
    // next one.
    if (aroundTraffic) trafficPlansFailed_ = route_.complete ? 0 : trafficPlansFailed_ + 1;
  }
  if (!route_.complete) {
    // Where traffic closes every way for now, the way past it is driven once it moves on
    // (the car yields to it meanwhile); a wider survey cannot open a way that cars close.
    route_ = planner_->plan(*map_, middle, ground, level.checkpoints(), level.checkpointsPassed(), level.parkingPlace(),
                            level.headingRule());
  }
  ++plansMade_;
  // With the default settings the border goes from 14 to 28 to 56 metres and stops there, since
  // 112 exceeds the widest. This also bounds the recursion, whose inner call sets the path and
  // clears the timers.
  if (!route_.complete && border_ * 2 <= settings.widestScanBorder) {
    // The way may lead out of the surveyed part of the world: look wider and plan again.
    border_ *= 2;
    survey();
    replan(aroundTraffic);
    return;
  }
  if (!route_.complete)
    engine().log().debug("driver: no way found through the rest of the level; driving as far as the plan goes");
  else if (route_.parkingMargin < 0)
    engine().log().debug("driver: the car does not fit the parking place at an accepted heading (a wheel stands " +
                         std::to_string(-route_.parkingMargin) + " m off it)");
  follower_->setPath(route_.samples);
  needPlan_ = false;
  makingWay_ = false;
  stuckFor_ = yieldingFor_ = parkedFor_ = deadlockFor_ = 0;
}

void Driver::readTraffic(std::vector<TrafficView>& cars) {
  if (!trafficParts_) trafficParts_.emplace(engine());
  LevelReader(engine()).readTraffic(cars, *trafficParts_);
  stuckTraffic_.mark(cars, engine().time().time(), settings.stuckTrafficSeconds);
}

std::vector<TrafficView> Driver::traffic() {
  std::vector<TrafficView> cars;
  readTraffic(cars);
  return cars;
}

// Standing cars become obstacles on a copy of the map, while the finder also gets the whole
// traffic to judge which places are out of its way.
void Driver::makeWay() {
  const LevelReader level(engine());
  const std::vector<TrafficView> traffic = this->traffic();
  const Pose2 rear = rearAxleOf(*level.carMiddle(), *car_);
  const int layer = map_->layerAt(rear.x, rear.y, level.carPosition()->y).value_or(0);
  std::vector<TrafficView> standing;
  for (const TrafficView& car : traffic)
    if (car.standing()) standing.push_back(car);
  const FloorMap withTraffic = TrafficWatch(*car_).withTraffic(*map_, standing, settings.refuge.clearance);
  std::vector<PathSample> way =
      RefugeFinder(*car_, settings.planner, settings.refuge).find(withTraffic, {rear, layer}, traffic);
  deadlockFor_ = 0;
  if (way.empty()) {
    // Each miss doubles the wait before the next search, see drive.
    ++refugesMissed_;
    engine().log().debug("driver: a car waits for this one, and no place near by is out of the traffic's way");
    return;
  }
  engine().log().debug("driver: making way for a car that waits for this one");
  follower_->setPath(std::move(way));
  makingWay_ = true;
  makingWayFor_.clear();
  const GroundRect self = bodyOf(rear, *car_);
  // Remembered by object, because the traffic list is read anew each frame and positions in it may
  // change.
  for (const TrafficView& car : traffic)
    if (car.waitingFor(self)) makingWayFor_.push_back(car.object);
  refugeStood_ = 0;
  ++waysMade_;
}

bool Driver::missedCheckpoint() const {
  const LevelReader level(engine());
  const int passed = level.checkpointsPassed();
  // Two metres beyond a crossing the checkpoint should have counted.
  constexpr std::size_t kBeyond = 10;
  // With a crossing at sample 50 that should bring the count to 2, the checkpoint is missed once
  // progress passes 60 while the level still counts fewer than 2.
  for (const RoutePlan::Crossing& c : route_.crossings)
    if (follower_->progress() > c.sample + kBeyond && passed < c.passedAfter) return true;
  return false;
}

// The button is pressed only when the car nearly stands, and shiftWait_ then holds off a second
// press, which could undo the first, until the gearbox has had its time. The caller must brake
// while this returns true, or the car may never get slow enough to shift.
bool Driver::shiftTowards(PlayArea& area, VehicleController& car, bool reverse, double speed, double dt) {
  shiftWait_ = std::max(0.0, shiftWait_ - dt);
  if ((car.gear() < 0) == reverse && shiftWait_ <= 0) return false;
  if (shiftWait_ <= 0 && std::abs(speed) < kStanding) {
    area.GearClick();  // the drive/reverse button, as the player presses it
    shiftWait_ = car.shiftTime + 0.1;
  }
  return true;
}

void Driver::drive(PlayArea& area, VehicleController& car, double dt) {
  const LevelReader level(engine());
  const Pose2 rear = rearAxleOf(*level.carMiddle(), *car_);
  const double speed = level.carForwardSpeed();

  if (backingUp_ > 0) {
    activity_ = "backing up";
    if (!shiftTowards(area, car, backUpReverse_, speed, dt)) {
      // Counted only once the gear is in, so shifting takes nothing from the time spent moving.
      backingUp_ -= dt;
      setControls(0.5, 0, 0);
    } else {
      setControls(0, 1, 0);
    }
    if (backingUp_ <= 0) {
      // Whatever held the car may be new to the map (a pushed cone, a car left standing): look again.
      map_.reset();
      needPlan_ = true;
    }
    return;
  }
  // While making way, the follower's progress runs along the refuge path, so comparing it with the
  // route's crossings would mean nothing.
  if ((!makingWay_ && missedCheckpoint()) || follower_->offPath() > settings.offPathLimit) {
    replan(false);
  }

  const TrafficWatch watch(*car_);
  // The view ahead is 8 metres up to 0.8 m/s and grows from there: 16 metres at 4 m/s.
  const double look = std::max(8.0, 2.5 * std::abs(speed) + 6);
  readTraffic(trafficNow_);
  const std::vector<TrafficView>& cars = trafficNow_;
  const TrafficVerdict verdict = watch.verdict(cars, follower_->path(), follower_->progress(), look, rear);
  // On the way out of the traffic's way, the cars that waited for this one are left behind.
  const bool yielding = std::any_of(verdict.inTheWay.begin(), verdict.inTheWay.end(), [&](std::size_t i) {
    return !makingWay_ || std::find(makingWayFor_.begin(), makingWayFor_.end(), cars[i].object) == makingWayFor_.end();
  });
  // Any frame without a deadlock starts the count again, so only an unbroken one leads to making
  // way.
  deadlockFor_ = verdict.deadlock && !makingWay_ ? deadlockFor_ + dt : 0;
  // By default the limit is 1 second, 8 after three missed searches and at most 32.
  if (deadlockFor_ > settings.makeWayAfter * std::pow(2.0, std::min(refugesMissed_, 5))) {
    makeWay();
    return;
  }
  const int layer = map_->layerAt(rear.x, rear.y, level.carPosition()->y).value_or(0);
  const double room = CarFootprint(*car_, 0).spare(map_->grid(layer), rear);
  // Half a metre of room allows 1.2 + 3 * 0.5 = 2.7 m/s by default. Negative room counts as zero,
  // so the car can still creep out of a tight spot.
  const double roomCap = settings.closeSpeed + settings.speedPerSpareMetre * std::max(room, 0.0);
  DriveCommand cmd = follower_->update(rear, speed, yielding ? 0.0 : roomCap);
  yieldingFor_ = yielding ? yieldingFor_ + dt : 0;
  if (yielding) secondsYielded_ += dt;
  // The default patience of 6 seconds becomes 12 after one failed plan around traffic and stops
  // growing at 192.
  if (yieldingFor_ > settings.yieldPatience * std::pow(2.0, std::min(trafficPlansFailed_, 5))) {
    replan(true);
    return;
  }

  if (shiftTowards(area, car, cmd.reverse, speed, dt)) {
    activity_ = "driving";
    setControls(0, 1, 0);
    return;
  }
  activity_ = yielding ? "yielding" : makingWay_ ? "making way" : cmd.arrived ? "parking" : "driving";
  if (makingWay_ && cmd.arrived) {
    // Out of the way: the other car drives on, and the level is planned again from here.
    refugeStood_ += dt;
    // The next frame's replan also clears makingWay_, which returns the car to the route through
    // the level.
    if (refugeStood_ > settings.refugeSeconds) needPlan_ = true;
    setControls(0, 1, 0);
    return;
  }

  // Low target speeds and yielding are left out, so that a wanted stop is not taken for being
  // stuck.
  const bool wantsToMove = cmd.targetSpeed > 0.5 && !yielding;
  stuckFor_ = wantsToMove && std::abs(speed) < 0.15 ? stuckFor_ + dt : 0;
  if (stuckFor_ > settings.stuckSeconds) {
    backingUp_ = settings.backUpSeconds;
    ++backUps_;
    // Freeing goes against the direction that failed: a car stuck in reverse pulls forward. It
    // begins with the next frame, as this one still sends the follower's command.
    backUpReverse_ = !cmd.reverse;
    stuckFor_ = 0;
  }
  parkedFor_ = cmd.arrived ? parkedFor_ + dt : 0;
  // By default the car waits 3.5 seconds for the win, then 7, then 14, up to 112; the replan it
  // asks for sets parkedFor_ back to zero.
  if (parkedFor_ > settings.parkedPatience * std::pow(2.0, std::min(parkingAttempts_, 5))) {
    ++parkingAttempts_;
    needPlan_ = true;
  }

  setControls(cmd.throttle, cmd.brake, cmd.steer);
}

}  // namespace vm
