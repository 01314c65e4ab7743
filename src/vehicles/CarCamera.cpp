/*
 * Sets up the player's car when the level starts and switches between two views of it. Start
 * activates the car chosen in the preferences, hands it to the chase camera and to the listeners
 * of onCarChosen, and then moves it to its start pose. The engine and the rewind recording follow
 * from a delayed routine. Afterwards the view buttons choose between the car's own camera and the
 * chase camera, whose orbit values also produce the top view.
 */
#include "vehicles/CarCamera.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RawImage.h"
#include "rewind/RewindTimeline.h"
#include "state/BackgroundMusic.h"
#include "state/PrefsKeys.h"
#include "state/StartPoses.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/ChaseCameraProfile.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

const Color kMarked = Color::rgba8(104, 255, 0, 255);
const Color kUnmarked = Color::rgba8(255, 255, 255, 255);

/// The camera among the car's descendants (not the car's own object).
Camera* carCameraOf(SceneObject* car) {
  if (!car) return nullptr;
  for (const auto& child : car->children())
    if (Camera* camera = child->getComponentInChildren<Camera>(Visit::All)) return camera;
  return nullptr;
}

Camera* chaseCameraOf(ChaseCamera& chase) { return chase.object().getComponentInChildren<Camera>(Visit::All); }

}  // namespace

VM_DEFINE_COMPONENT(CarCamera)

void CarCamera::describe(Describe<CarCamera>& d) {
  d.field("car", &CarCamera::car)
      .field("ALL_Cars", &CarCamera::ALL_Cars)
      .field("CameraImg", &CarCamera::CameraImg)
      .routine("StartEngine", &CarCamera::StartEngine)
      .op("ChangeCameraAngle", &CarCamera::ChangeCameraAngle)
      .op("ChangeCameraColor", &CarCamera::ChangeCameraColor);
}

void CarCamera::Awake() {
  if (engine().prefs().getInt(keys::kSubMode) != 2) return;
  for (const Ref<SceneObject>& each : ALL_Cars)
    if (SceneObject* o = each.get()) o->transform().setLocalScale({0.92f, 0.92f, 0.92f});
}

SceneObject* CarCamera::chosenCar() const {
  // The index comes from stored preferences, so it is checked against the list. The result is null
  // for an index out of range and for a car that is gone.
  const int c = engine().prefs().getInt(keys::kMyCar);
  if (c < 0 || static_cast<std::size_t>(c) >= ALL_Cars.size()) return nullptr;
  return ALL_Cars[static_cast<std::size_t>(c)].get();
}

void CarCamera::Start() {
  Engine& e = engine();
  for (const Ref<SceneObject>& each : ALL_Cars)
    if (SceneObject* o = each.get()) o->setActive(false);
  SceneObject* chosen = chosenCar();
  // Leaving here means that no engine routine starts, no event is raised and `car` keeps its
  // value.
  if (!chosen) {
    e.log().error("car camera: no car " + std::to_string(e.prefs().getInt(keys::kMyCar)) + " among " +
                  std::to_string(ALL_Cars.size()) + " cars");
    return;
  }
  chosen->setActive(true);
  ChaseCamera* chase = e.findObjectOfType<ChaseCamera>();
  if (chase) chase->Follow(*chosen);

  // Looked up before the event and before silenceMenuMusic, which both use it.
  carSounds_ = e.find(VehicleController::kAudioSourcesName);
  startRoutine("StartEngine");

  // Has to be set before placeAtStartPose, which moves whatever `car` refers to.
  car = chosen;
  VehicleController* controller = chosen->getComponent<VehicleController>();
  onCarChosen.invoke(controller, carSounds_.get());
  if (controller) controller->semiAutomatic = true;

  placeAtStartPose();
  ChangeCameraColor(4);
  silenceMenuMusic();
  // The level opens in the chase view, so the car's own camera must not draw as well.
  if (Camera* own = carCameraOf(chosen)) own->setEnabled(false);
}

Routine CarCamera::StartEngine() {
  co_await WaitForSeconds{0.2};
  // The choice is read afresh after the wait, and a car without a controller just skips the engine
  // start; the recording begins either way.
  if (SceneObject* chosen = chosenCar())
    if (auto* controller = chosen->getComponent<VehicleController>()) controller->ToggleEngine();
  RewindTimeline::of(engine()).startRecording();
  stopRoutine("StartEngine");
}

void CarCamera::silenceMenuMusic() {
  SceneObject* sound = engine().find("ForSound");
  if (!sound) return;
  // A stored 0 switches the car's sound container off; the menu music is stopped whatever the
  // setting.
  if (engine().prefs().getInt(keys::kSoundImage1) == 0)
    if (SceneObject* sounds = carSounds_.get()) sounds->setActive(false);
  if (auto* music = sound->getComponent<BackgroundMusic>()) music->stopMusic();
}

void CarCamera::placeAtStartPose() {
  PrefsStore& prefs = engine().prefs();
  const auto pose = startPose(prefs.getInt(keys::kMode), prefs.getInt(keys::kLevel));
  SceneObject* chosen = car.get();
  // Without a stored pose for this mode and level the car stays where the scene put it.
  if (!pose || !chosen) return;
  chosen->transform().setPosition(pose->position);
  chosen->transform().setRotation(Quat::angleAxis(pose->heading, Vec3::up()));
}

void CarCamera::useCarCamera(bool carCamera) {
  ChaseCamera* chase = engine().findObjectOfType<ChaseCamera>();
  // The two cameras get opposite states, so the views replace each other.
  if (Camera* own = carCameraOf(car.get())) own->setEnabled(carCamera);
  if (chase)
    if (Camera* view = chaseCameraOf(*chase)) view->setEnabled(!carCamera);
}

void CarCamera::ChangeCameraAngle(int CameraAngle) {
  ChaseCamera* chase = engine().findObjectOfType<ChaseCamera>();
  // The argument is both a command and an angle: 40 and 360 select special views, while a value
  // such as 60 is passed on as the chase camera's view angle.
  if (CameraAngle == 40) {
    useCarCamera(true);
    return;
  }
  if (CameraAngle == 360) {
    if (chase) {
      // No distance and a pitch of 90 put the camera above the car, looking down. The chase branch
      // below has to undo these four values.
      chase->orbitDistance = 0;
      chase->orbitHeight = 5;
      chase->orbitYaw = 270;
      chase->orbitPitch = 90;
    }
    useCarCamera(false);
    return;
  }
  if (chase) {
    chase->orbitYaw = 0;
    chase->orbitPitch = 20;
    chase->viewAngle = static_cast<float>(CameraAngle);
  }
  useCarCamera(false);
  if (!chase) return;
  // Distance and height come from the followed car's profile, which replaces the 0 and 5 left by
  // the top view. Without a profile they stay as they are.
  if (SceneObject* followed = chase->target.get())
    if (auto* profile = followed->getComponent<ChaseCameraProfile>()) {
      chase->orbitDistance = profile->followDistance;
      chase->orbitHeight = profile->followHeight;
    }
}

void CarCamera::ChangeCameraColor(int No) {
  for (const Ref<RawImage>& image : CameraImg)
    if (RawImage* i = image.get()) i->color = kUnmarked;
  // An index outside the list leaves the buttons unmarked.
  if (No >= 0 && static_cast<std::size_t>(No) < CameraImg.size())
    if (RawImage* i = CameraImg[static_cast<std::size_t>(No)].get()) i->color = kMarked;
}

}  // namespace vm
