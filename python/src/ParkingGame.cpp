/*
 * Runs one level as a game that outside code steps, restarts and replays. A reset builds a new
 * engine, opens the play scene and ticks until the car takes input; after that the engine advances
 * through steps driven either by the caller's action or by the built-in driver. Both kinds of step
 * are recorded next to the seed and settings, which lets a restore rebuild a moment by playing the
 * record again from a reset. Status and gear are read from the live play area, not kept here.
 */
#include "ParkingGame.h"

#include <cmath>
#include <stdexcept>

#include "driver/Driver.h"
#include "driver/LevelReader.h"
#include "driver/LevelRun.h"
#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/WebClient.h"
#include "play/PlayArea.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/Loading.h"
#include "state/StateHash.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

/// Seconds of game time the play scene may take to hand the car over and start its engine.
constexpr double kStartLimit = 10;
/// The day the game's calendar shows: dates enter the saved state, so they must not follow the wall clock.
constexpr LocalDateTime kGameDay{2026, 1, 1, 12, 0, 0};
/// A moved start must keep all of the car over ground: rays this far down from its corners.
constexpr float kGroundProbe = 3;

// An unset panel reference counts as not shown, so status reads it as an outcome that has not
// happened.
bool shown(const Ref<Panel>& panel) { return panel && panel->shown(); }

/// A fresh run of the program for an environment: no network (requests fail at once,
/// the same way every run), a fixed calendar, saved state in memory.
std::unique_ptr<Engine> freshEngine(std::uint64_t seed, const ParkingGameSettings& settings) {
  EngineConfig config;
  config.frameTime = settings.frameTime;
  config.seed = seed;
  config.assetsDir = settings.assetsDir;
  WebClientConfig web;
  web.offline = true;
  config.services.web = std::make_unique<WebClient>(web);
  config.services.clock = std::make_unique<ManualClock>(kGameDay);
  return std::make_unique<Program>(std::move(config));
}

// Throws before reset touches the running engine, so refused settings leave the present game as it
// was.
void checkSettings(const ParkingGameSettings& s) {
  if (!isLevel(s.mode, s.level) || s.subMode < 1 || s.subMode > kSubModes)
    throw std::invalid_argument("no level " + std::to_string(s.mode) + "-" + std::to_string(s.level) + " in sub-mode " +
                                std::to_string(s.subMode) + " (modes 1-" + std::to_string(kModes) + ", levels 1-" +
                                std::to_string(kLevelsPerMode) + ", sub-modes 1-" + std::to_string(kSubModes) + ")");
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(s.frameTime > 0 && s.frameTime <= 1)) throw std::invalid_argument("frame_time must lie in (0, 1] seconds");
  if (s.framesPerStep < 1 || s.framesPerStep > 600) throw std::invalid_argument("frame_skip must lie in 1..600");
  for (double offset : {s.startRight, s.startAhead, s.startTurn})
    if (!std::isfinite(offset)) throw std::invalid_argument("the start offset must be finite");
}

}  // namespace

ParkingGame::ParkingGame() = default;
ParkingGame::~ParkingGame() = default;

void ParkingGame::reset(std::uint64_t seed, const ParkingGameSettings& settings) {
  checkSettings(settings);
  // The driver is a component of the old engine's scene, so its reference is dropped before that
  // engine goes.
  driver_.reset();
  engine_.reset();  // the old run's threads and files are gone before the new one starts
  engine_ = freshEngine(seed, settings);
  // The record starts with no steps, so steps() is 0 however long the start-up below takes.
  snapshot_ = ParkingSnapshot{seed, settings, {}, {}};
  registerGameScenes(*engine_);
  chooseLevel(engine_->prefs(), settings.mode, settings.subMode, settings.level);
  engine_->loadScene("PlayArea");
  if (!openPlayArea(*engine_))
    throw std::runtime_error("level " + std::to_string(settings.mode) + "-" + std::to_string(settings.level) +
                             ": the play scene did not open");
  const LevelReader level(*engine_);
  // The limit counts from here in game time, not wall time: with 1/60 s frames, 10 s is about 600
  // ticks.
  const double began = engine_->time().time();
  for (;;) {
    // Looked up again after each tick, because the controller may still be null while the scene
    // hands the car over.
    const VehicleController* car = level.playerController();
    if (car && car->engineRunning() && car->inputEnabled) break;
    if (engine_->time().time() - began > kStartLimit)
      throw std::runtime_error("level " + std::to_string(settings.mode) + "-" + std::to_string(settings.level) +
                               ": the car's engine did not start");
    engine_->tick();
  }
  // Must be read before anything presses the button: shiftFor takes a pivot different from this
  // one to mean reverse.
  if (const RawImage* button = level.playArea()->GearButton.get())
    if (const RectTransform* rect = button->object().getComponent<RectTransform>()) drivePivot_ = rect->pivot;
  applyStartOffset();
}

void ParkingGame::applyStartOffset() {
  const ParkingGameSettings& s = snapshot_.settings;
  if (s.startRight == 0 && s.startAhead == 0 && s.startTurn == 0) return;
  VehicleController* controller = LevelReader(*engine_).playerController();
  SceneObject& car = controller->object();
  Transform& t = car.transform();
  // Both shifts use the car's axes before the turn, so startAhead = 2 with startTurn = 90 moves it
  // 2 m along the old heading and then turns it.
  const Vec3 at =
      t.position() + t.right() * static_cast<float>(s.startRight) + t.forward() * static_cast<float>(s.startAhead);
  Vec3 euler = t.eulerAngles();
  euler.y += static_cast<float>(s.startTurn);
  // The same move as the drive protocol's `place`: the pose set, the body stopped.
  t.setPosition(at);
  t.setEulerAngles(euler);
  // Clears speed gained while the level started, which would otherwise carry the car away from its
  // new pose.
  if (RigidBody* body = car.getComponent<RigidBody>()) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
  const LevelBox box = levelBoxOf(car);
  const RigidBody* own = car.getComponent<RigidBody>();
  auto overGround = [&](Vec3 from) {
    // Looks through all hits, not just the nearest, since the car's own colliders and triggers can
    // lie between the corner and the floor.
    for (const RaycastHit& hit : engine_->physics().raycastAll(from, Vec3{0, -1, 0}, kGroundProbe))
      if (!hit.isTrigger() && hit.collider->attachedRigidBody() != own) return true;
    return false;
  };
  // Half the box size each way gives the four corners: a box 2 wide and 4 long is probed 1 m to
  // either side and 2 m ahead and behind.
  for (float across : {-0.5f, 0.5f})
    for (float along : {-0.5f, 0.5f})
      if (!overGround(t.position() + t.right() * (across * box.size.x) + t.forward() * (along * box.size.z)))
        throw std::invalid_argument("the start offset puts the car off the ground");
}

void ParkingGame::shiftFor(float throttle) {
  PlayArea* area = LevelReader(*engine_).playArea();
  if (!area || throttle == 0) return;
  const RectTransform* button = area->GearButton ? area->GearButton->object().getComponent<RectTransform>() : nullptr;
  if (!button) return;
  // The button shows reverse once pressed an odd number of times, by this game or the built-in driver.
  const bool reverseShown = button->pivot != drivePivot_;
  // Presses only on disagreement: a throttle of -0.4 while drive shows gives true != false and one
  // press, while 0.4 gives false != false and none.
  if ((throttle < 0) != reverseShown) area->GearClick();
}

void ParkingGame::runStepFrames() {
  // Status is checked before each tick, so with 3 frames a level that ends in the second skips the
  // third, and a step after the end runs none.
  for (int i = 0; i < snapshot_.settings.framesPerStep && !status().ended(); ++i) engine_->tick();
}

void ParkingGame::step(const ParkingAction& action) {
  if (!engine_) throw std::logic_error("step before reset");
  // The built-in driver of earlier steps hands the controls back.
  if (Driver* driver = driver_.get(); driver && driver->enabled()) driver->setEnabled(false);
  shiftFor(action.throttle);
  // The gear already carries the direction, so only the size of the throttle goes in: -0.5 becomes
  // reverse with 0.5.
  engine_->input().setDriving({std::fabs(action.throttle), action.brake, action.steer, 0});
  runStepFrames();
  // The two lists must grow together, because restore pairs them by index and refuses unequal
  // lengths.
  snapshot_.actions.push_back(action);
  snapshot_.byDriver.push_back(false);
}

ParkingAction ParkingGame::driverStep() {
  if (!engine_) throw std::logic_error("step before reset");
  if (Driver* driver = driver_.get())
    driver->setEnabled(true);
  else
    driver_ = &engine_->createObject("Driver").addComponent<Driver>();
  runStepFrames();
  // An empty placeholder keeps the indices aligned; a replay lets the driver decide again instead
  // of reading it.
  snapshot_.actions.push_back({});
  snapshot_.byDriver.push_back(true);
  // Read after the frames, so the returned action holds the controls as the last frame left them,
  // not an average of the step.
  const DrivingAxes axes = engine_->input().driving();
  const VehicleController* car = LevelReader(*engine_).playerController();
  // In a reverse gear a throttle of 0.6 is returned as -0.6; without a car the sign stays
  // positive.
  const float direction = car && car->gear() < 0 ? -1.0f : 1.0f;
  return {axes.steer, axes.throttle * direction, axes.brake};
}

// Without an engine or play area the defaults come back, and ended() is then false.
ParkingStatus ParkingGame::status() const {
  ParkingStatus s;
  if (!engine_) return s;
  const PlayArea* area = LevelReader(*engine_).playArea();
  if (!area) return s;
  s.won = shown(area->GameWinAlert);
  s.lost = shown(area->GameLossAlert);
  s.crashed = shown(area->CrashAlert);
  s.checkpointsPassed = area->CurrentCheckPoint;
  s.checkpointCount = static_cast<int>(area->CheckPoint.size());
  s.levelTime = area->TimerCounter;
  return s;
}

std::string ParkingGame::hash() const {
  if (!engine_) throw std::logic_error("hash before reset");
  return stateHashText(*engine_);
}

void ParkingGame::restore(const ParkingSnapshot& snapshot) {
  if (snapshot.actions.size() != snapshot.byDriver.size()) throw std::invalid_argument("a damaged snapshot");
  reset(snapshot.seed, snapshot.settings);
  // Replaying through the public steps records each one again, so the restored game can itself be
  // saved and continued.
  for (std::size_t i = 0; i < snapshot.actions.size(); ++i) {
    if (snapshot.byDriver[i])
      driverStep();
    else
      step(snapshot.actions[i]);
  }
}

}  // namespace vm
