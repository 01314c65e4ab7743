/*
 * Assembles the play scene: the camera object with the play area, then the world, the level slots,
 * the interface and the player's cars. The play area and the car camera are created first because
 * the later steps fill them in. Level data comes through a cache held by the engine, and data that
 * is refused is logged while the rest of the scene is still built.
 */
#include "scenes/PlayAreaScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "play/PlayArea.h"
#include "rewind/TimeKeeper.h"
#include "scenes/CarFactory.h"
#include "scenes/LastingObjects.h"
#include "scenes/LevelSlots.h"
#include "scenes/PlayAreaUi.h"
#include "scenes/PlayerCars.h"
#include "state/PrefsKeys.h"
#include "state/Tags.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarCollision.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/ChaseCameraProfile.h"
#include "vehicles/ClearSight.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSettings.h"

namespace vm {

namespace {

/// The three selectable cars, all inactive until the car camera picks one.
void buildPlayerCars(Scene& scene, CarCamera& carCamera, const ParkingIndicators& parking) {
  SceneObject& root = scene.createObject("ALL_Cars");
  // Cars join the camera's list in the order of kPlayerCars, so reordering that table changes
  // which car an index selects.
  for (const PlayerCarKind& kind : kPlayerCars) {
    CarPlan plan;
    plan.name = kind.name;
    plan.tag = tags::kPlayer;
    plan.bodySize = kind.size;
    plan.wheelBase = kind.wheelBase();
    plan.withController = true;
    CarParts parts = buildCar(scene, plan, &root);
    SceneObject& car = *parts.car;

    SceneObject& sounds = scene.createObject("All Audio Sources", &car);
    sounds.addComponent<AudioSource>().clip = "Engine";

    SceneObject& view = scene.createObject("Car View", &car);
    view.transform().setLocalPosition({0, 1.2f, 0.2f});
    view.addComponent<Camera>();

    ChaseCameraProfile& profile = car.addComponent<ChaseCameraProfile>();
    profile.followDistance = kind.followDistance;
    profile.followHeight = kind.followHeight;
    car.addComponent<TimeKeeper>();
    CarCollision& collision = car.addComponent<CarCollision>();
    for (WheelCollider* wheel : parts.wheels) collision.AllWheelColliders.push_back(wheel);
    // These indicators belong to the interface, which therefore has to be built before the cars.
    collision.FillBar = parking.fillBar;
    collision.TurnAround = parking.turnAround;
    collision.ClearCheckpoint = parking.clearCheckpoint;

    // Switched off only after every component and child is in place.
    car.setActive(false);
    carCamera.ALL_Cars.push_back(&car);
  }
}

/// Every level that loads gets its slot; a refused file disables only its own
/// slot, and choosing that slot reports why.
void buildLevels(Scene& scene, PlayArea& area) {
  Engine& engine = scene.engine();
  // The reference points into the cache and holds until its next load, so the set is used up
  // within this function and not kept.
  const LevelSet& set = engine.classState<LevelSetCache>().load(engine.assetsDir() / "levels");
  // Every refused slot earns a warning, since the rest can still be played; only the slot the
  // player chose is raised to an error below.
  for (const auto& [slot, reason] : set.refused)
    engine.log().warning("play area: level " + std::to_string(slot.first) + "-" + std::to_string(slot.second) +
                         " is disabled: " + reason);
  // Mode first, then level, to match the key of `refused`. A choice outside the known modes and
  // levels is not found there and passes without a message here.
  const std::pair chosen{engine.prefs().getInt(prefs_keys::kMode), engine.prefs().getInt(prefs_keys::kLevel)};
  if (auto it = set.refused.find(chosen); it != set.refused.end())
    engine.log().error("play area: the chosen level " + std::to_string(chosen.first) + "-" +
                       std::to_string(chosen.second) + " cannot be played: " + it->second);
  buildLevelSlots(scene, set.levels, area);
}

void buildPlayArea(Scene& scene) {
  Engine& engine = scene.engine();
  buildMissingLastingObjects(scene);
  SceneObject& cameraObject = scene.createObject("Main Camera");
  cameraObject.setTag(tags::kMainCamera);
  PlayArea& area = cameraObject.addComponent<PlayArea>();
  CarCamera& carCamera = cameraObject.addComponent<CarCamera>();
  cameraObject.addComponent<ChaseCamera>();
  SceneObject& view = scene.createObject("Chase View", &cameraObject);
  view.addComponent<Camera>();
  view.addComponent<ClearSight>();

  scene.createObject("VehicleSettings").addComponent<VehicleSettings>();

  // The world file is loaded before buildWorld starts, so a refusal leaves no half-built world,
  // and it skips the levels as well. A bad level file does not end up here, because the set
  // records it instead of throwing.
  try {
    buildWorld(scene, loadWorldLayout(engine.assetsDir() / "world" / "world.json"));
    buildLevels(scene, area);
  } catch (const LevelDataError& ex) {
    // A refused world leaves the slots empty; the play area then reports that no level is set up.
    engine.log().error(std::string("play area: ") + ex.what());
  }

  // Interface and cars stand outside the try, so they are built even when the world was refused.
  const ParkingIndicators parking = buildPlayAreaUi(scene, area, carCamera);
  buildPlayerCars(scene, carCamera, parking);
}

}  // namespace

void registerPlayAreaScene(Engine& engine) { engine.registerScene("PlayArea", buildPlayArea); }

}  // namespace vm
