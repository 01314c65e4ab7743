// The play area's setup, the chosen car, the clock, live stars and checkpoints.
#include "analytics/AnalyticsManager.h"
#include "menu/BGSound.h"
#include "online/GameURL.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/ListenerHandOver.h"
#include "play/PlayArea.h"
#include "play/Progression.h"
#include "play/SubModeRules.h"
#include "rewind/RewindTimeline.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"
#include "state/Tags.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarCollision.h"
#include "vehicles/VehicleController.h"

namespace vm {

void PlayArea::Awake() {
  shared(engine()).instance = this;
  RewardedVideoClients::of(engine()).playScene = this;
  // The car camera on this object picks the car when it starts, after every Awake.
  if (auto* carCamera = object().getComponent<CarCamera>())
    callOnEvent(carCamera->onCarChosen, *this, &PlayArea::takeCar);
}

void PlayArea::Start() {
  Engine& e = engine();
  PrefsStore& prefs = e.prefs();
  startPoster();
  e.time().setTimeScale(1);

  showDrivingDisplayOnly();
  if (SceneObject* rewind = RewindObject.get()) rewind->setActive(false);

  // A new level has no crash to rewind: a request left over from an earlier
  // level (a video closed before its reward) must not rewind this one.
  Progression(prefs).clearRewindRequest();

  setUpLevelObjects();
  shared(e).subMode = prefs.getInt(prefs_keys::kSubMode);
  const int subMode = shared(e).subMode;

  if (Slider* slider = RewindSlider.get()) {
    Ref<PlayArea> self = this;
    slider->onValueChanged.addListener([self](float) {
      if (PlayArea* area = self.get()) area->OnValueRewind();
    });
  }

  showMission(missionNumber(subMode, prefs.getInt(prefs_keys::kLevel)));
  const SubModeRules rules = subModeRules(subMode);
  OneTimeRewind = rules.rewinds;
  ShowAdd = rules.rewindCostsVideo;
  setTarget(rules.targetTimeFactor * prefs.getFloat(prefs_keys::kTargetTime));

  hearThroughChaseCamera(e);
  AI_Rewind = RewindTimeline::of(e).traffic();
  tellCourse();
}

void PlayArea::setUpLevelObjects() {
  const LevelChoice choice = Progression(engine().prefs()).stored();
  CheckPoint.clear();
  const auto index = levelObjectIndex(choice.mode, choice.level);
  if (!index) {
    engine().log().error("play area: no level object for mode " + std::to_string(choice.mode) + " and level " +
                         std::to_string(choice.level) + "; no level is set up");
    return;
  }
  SceneObject* root = activate(*index);  // the parking place is found once its obstacle set is active
  begin(root, engine().findWithTag(tags::kParkingPlace));
}

void PlayArea::takeCar(VehicleController* controller, SceneObject* sounds) {
  CarSounds = sounds;
  PlayerController = controller;
  CarCollision* collision = controller ? controller->object().getComponent<CarCollision>() : nullptr;
  carCollision_ = collision;
  if (!collision) return;
  callOnEvent(collision->onCheckpointEntered, *this, &PlayArea::EnableDisable);
  callOnEvent(collision->onParked, *this, &PlayArea::GameWinMethod);
  callOnEvent(collision->onCrashed, *this, &PlayArea::startCrash);
  tellCourse();
}

void PlayArea::startCrash() { startRoutine("GameCrashMethod"); }

void PlayArea::tellCourse() {
  if (CarCollision* collision = carCollision_.get())
    collision->setCourse(
        {.running = !GameOver, .routeComplete = complete(), .crashes = subModeRules(shared(engine()).subMode).crashes});
}

void PlayArea::EnableDisable() {
  if (passNext()) tellCourse();
}

void PlayArea::Update() {
  if (!GameOver) {
    advance(static_cast<float>(engine().time().deltaTime()));
    if (Text* clock = TimeText.get()) clock->text = clockText(TimerCounter);
    if (const auto star = emptiedLiveStar(TimerCounter)) emptyLiveStar(*star);
  }
  // The course may also change through automation; the car must see it this frame.
  tellCourse();
  const TimeKeeperState& player = RewindTimeline::of(engine()).player();
  if (player.isRewinding)
    if (Slider* slider = RewindSlider.get()) slider->setValue(static_cast<float>(player.indexVal));
}

void PlayArea::BTPlay() {
  if (SceneObject* sound = engine().find("ForSound"))
    if (auto* bg = sound->getComponent<BGSound>()) bg->BT_Sound_Effect();
}

void PlayArea::startPoster() {
  // The poster comes from the cross-promotion list that the lasting analytics
  // front holds. Without the front (the play scene loaded on its own) or
  // without a list, there is no poster and the setup goes on without one.
  const AnalyticsManager* front = AnalyticsManager::instance(engine());
  if (!front || !front->gameURL) return;
  GameURL& list = *front->gameURL;
  list.GetRandomGame(engine());
  startRoutine("getTexture", list.getTexture(engine()));
  startRoutine("FetchGameImage", FetchGameImage());
}

/// The cross-promotion list held by the lasting analytics front, or nullptr without one.
static GameURL* crossPromotionList(Engine& engine) {
  const AnalyticsManager* front = AnalyticsManager::instance(engine);
  return front ? front->gameURL.get() : nullptr;
}

Routine PlayArea::FetchGameImage() {
  // Looked up again each frame in case the front is gone.
  while (crossPromotionList(engine()) && !crossPromotionList(engine())->randomTexture) co_await NextFrame{};
  GameURL* picked = crossPromotionList(engine());
  if (!picked) co_return;
  if (RawImage* image = moreGameImage.get()) image->texture = picked->randomTexture;
  moreGameURL = picked->randomGameUrl;
  if (SceneObject* poster = moreGameObj.get()) poster->setActive(true);
}

}  // namespace vm
