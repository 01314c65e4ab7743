#pragma once

#include <memory>
#include <optional>
#include <string>

#include "driver/FloorScan.h"
#include "driver/HybridAStar.h"
#include "driver/PathFollower.h"
#include "driver/RefugeFinder.h"
#include "driver/RoutePlanner.h"
#include "driver/StuckTraffic.h"
#include "driver/TrafficParts.h"
#include "platform/core/Component.h"

namespace vm {

class PlayArea;
class VehicleController;

/// Everything the built-in driver can be tuned by.
struct DriverSettings {
  PlannerSettings planner;
  FollowerSettings follower;
  FloorScanSettings scan;
  /// Clearance the plan keeps from walls and obstacles, metres; and the least it settles for.
  double clearance = 0.3;
  double tightClearance = 0.08;
  /// The surveyed floor reaches this far beyond the level's start, checkpoints and place, metres;
  /// when no way is found within it, the survey is widened, doubling up to `widestScanBorder`.
  double scanBorder = 14;
  double widestScanBorder = 56;
  /// Near walls and obstacles the car slows to `closeSpeed` plus `speedPerSpareMetre` for every metre of room.
  double closeSpeed = 1.2;
  double speedPerSpareMetre = 3;
  /// Seconds without moving while the plan wants to move before the car backs up.
  double stuckSeconds = 2.5;
  /// Seconds of backing up (or pulling forward) to get free.
  double backUpSeconds = 1.2;
  /// Metres off the path after which the rest is planned again.
  double offPathLimit = 1.6;
  /// Seconds of waiting for traffic before planning around it; doubled after every plan
  /// around it that found no way.
  double yieldPatience = 6;
  /// Search steps of a plan around traffic: fewer than a usual plan's, since such a plan is
  /// made again and again while cars stand in the way, and the usual plan is kept when it fails.
  int trafficExpansions = 20000;
  /// Search steps of a whole plan around traffic, every leg and parking heading together:
  /// where traffic closes the way to the place, each heading's search would spend its
  /// steps in vain, and the usual plan is kept all the same.
  int trafficPlanExpansions = 40000;
  /// Seconds of waiting for a car that itself waits for this one before making way for it
  /// (doubled after every search for a place to make way in that found none), and seconds
  /// of standing in that place before driving on.
  double makeWayAfter = 1;
  double refugeSeconds = 1;
  RefugeSettings refuge;
  /// Seconds a traffic car free to drive may stand before it is taken for stuck.
  double stuckTrafficSeconds = 3;
  /// Seconds standing at the end of the path without the level being won before parking
  /// again; doubled after every attempt that did not win.
  double parkedPatience = 3.5;
};

/// The built-in driver: plays the player's car of the loaded play area with the
/// player's own controls (the driving axes of the frame's input and the gear button),
/// never by moving the car. It surveys the floor, plans through the green checkpoint
/// and the ones after it into the parking place at a heading the level accepts,
/// follows the plan forward and in reverse, waits for traffic in its way, backs up,
/// surveys again and plans again when stuck, and answers a crash: a free rewind is taken, a paid one
/// declined.
class Driver : public Component {
  VM_COMPONENT(Driver)
 public:
  DriverSettings settings;

  void Update() override;
  void OnDisable() override;

  /// What the driver is doing, for logs and tests: "waiting", "driving", "yielding",
  /// "making way", "backing up", "parking", "rewinding" or "done".
  const std::string& activity() const { return activity_; }
  /// Plans made so far in this level.
  int plansMade() const { return plansMade_; }
  /// Seconds spent waiting for traffic in this level.
  double secondsYielded() const { return secondsYielded_; }
  /// Times the car backed up to get free.
  int backUps() const { return backUps_; }
  /// Times the car drove out of the way of a car that waited for it.
  int waysMade() const { return waysMade_; }
  /// The last plan reached the parking place.
  bool planComplete() const { return route_.complete; }

 private:
  void setControls(double throttle, double brake, double steer);
  void answerCrash(PlayArea& area);
  void survey();
  void replan(bool aroundTraffic);
  /// The traffic of the level, stuck cars marked, read into `cars`.
  void readTraffic(std::vector<TrafficView>& cars);
  std::vector<TrafficView> traffic();
  /// Drives to a place out of the traffic's way, if one is found near the car.
  void makeWay();
  void drive(PlayArea& area, VehicleController& car, double dt);
  /// Brakes while the gearbox is not yet in the direction `reverse`; true while it is not.
  bool shiftTowards(PlayArea& area, VehicleController& car, bool reverse, double speed, double dt);
  bool missedCheckpoint() const;

  std::string activity_ = "waiting";
  int plansMade_ = 0;
  std::optional<CarGeometry> car_;
  std::optional<FloorMap> map_;
  /// Plans on `map_`; it keeps what it learnt about the goals from plan to plan.
  std::optional<RoutePlanner> planner_;
  std::unique_ptr<PathFollower> follower_;
  RoutePlan route_;
  bool needPlan_ = true;
  double shiftWait_ = 0;
  double stuckFor_ = 0;
  double backingUp_ = 0;
  bool backUpReverse_ = false;
  double yieldingFor_ = 0;
  int trafficPlansFailed_ = 0;
  /// The path followed leads out of the traffic's way, not through the level, and the
  /// cars that waited for this one, which it drives away from without waiting for them.
  bool makingWay_ = false;
  std::vector<const SceneObject*> makingWayFor_;
  double deadlockFor_ = 0;
  double refugeStood_ = 0;
  int refugesMissed_ = 0;
  int waysMade_ = 0;
  StuckTraffic stuckTraffic_;
  /// The traffic as the drive of the present frame sees it: kept so that its storage serves every frame.
  std::vector<TrafficView> trafficNow_;
  /// The traffic cars' components, kept from frame to frame while the scenes stay the same.
  std::optional<TrafficParts> trafficParts_;
  double secondsYielded_ = 0;
  int backUps_ = 0;
  double parkedFor_ = 0;
  int parkingAttempts_ = 0;
  /// The border of the present survey.
  double border_ = 0;
  bool resumeAsked_ = false;
};

}  // namespace vm
