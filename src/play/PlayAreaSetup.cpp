// The play area's setup, the chosen car, the clock, live stars and checkpoints.
#include "menu/BGSound.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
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
  startPoster(*this);
  e.time().setTimeScale(1);

  showDrivingDisplayOnly();
  showControls(false);

  // A new level has no crash to rewind: a request left over from an earlier
  // level (a video closed before its reward) must not rewind this one.
  Progression(prefs).clearRewindRequest();

  setUpLevelObjects();
  shared(e).subMode = prefs.getInt(prefs_keys::kSubMode);
  const int subMode = shared(e).subMode;

  listenToSlider([self = Ref<PlayArea>(this)] {
    if (PlayArea* area = self.get()) area->OnValueRewind();
  });

  showMission(missionNumber(subMode, prefs.getInt(prefs_keys::kLevel)));
  const SubModeRules rules = subModeRules(subMode);
  allowRewinds(rules);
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
  CarCollision* collision = holdCar(controller, sounds);
  if (!collision) return;
  callOnEvent(collision->onCheckpointEntered, *this, &PlayArea::EnableDisable);
  callOnEvent(collision->onParked, *this, &PlayArea::GameWinMethod);
  callOnEvent(collision->onCrashed, *this, &PlayArea::startCrash);
  tellCourse();
}

void PlayArea::startCrash() { startRoutine("GameCrashMethod"); }

void PlayArea::tellCourse() {
  tellCollision(
      {.running = !gameOver_, .routeComplete = complete(), .crashes = subModeRules(shared(engine()).subMode).crashes});
}

void PlayArea::EnableDisable() {
  if (passNext()) tellCourse();
}

void PlayArea::Update() {
  if (engine().input().backPressed()) pause_.answerBackKey(!gameOver_);
  if (!gameOver_) {
    advance(static_cast<float>(engine().time().deltaTime()));
    if (Text* clock = TimeText.get()) clock->text = clockText(TimerCounter);
    if (const auto star = emptiedLiveStar(TimerCounter)) emptyLiveStar(*star);
  }
  // The course may also change through automation; the car must see it this frame.
  tellCourse();
  followPlayback(engine());
}

void PlayArea::BTPlay() { BGSound::playClick(engine()); }

Routine PlayArea::FetchGameImage() { return showWhenFetched(engine()); }

}  // namespace vm
