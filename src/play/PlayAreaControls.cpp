// The play area's pause, menu, gear, steering-control, rate and store buttons,
// and the cross-promotion poster.
#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "menu/ChooseModeState.h"
#include "online/SheetLink.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

/// The gear button's pivots: drive shows the lower picture, reverse the upper.
constexpr Vec2 kDrivePivot{0.125f, -0.5f};
constexpr Vec2 kReversePivot{0.125f, 1.5f};

/// The rewarded-video and store hub lives on this lasting object when it exists.
constexpr char kHubObject[] = "GogleAds";
constexpr char kHubClass[] = "GoogleMobileAdsDemoScript";

}  // namespace

void PlayArea::logTap(const std::string& value) {
  Engine& e = engine();
  AnalyticsManager::LogFireBaseEvent(e, AnalyticEventParamNames::get(e).ScreenButtonTapPlayArea, value, true);
}

bool PlayArea::hubExists() const { return engine().find(kHubObject) != nullptr; }

void PlayArea::callHub(const char* operation) {
  SceneObject* hub = engine().find(kHubObject);
  Component* script = hub ? hub->componentNamed(kHubClass) : nullptr;
  if (!script) {
    engine().log().warning(std::string("play area: no rewarded-video hub for ") + operation);
    return;
  }
  std::string error;
  if (!script->call(operation, nlohmann::json::array(), &error)) engine().log().error(error);
}

void PlayArea::leaveScene(const std::string& scene) {
  // A freeze still pending from a pause must not stop the next scene.
  cancelInvoke("TimeZero");
  returnListener();
  engine().loadScene(scene);
}

void PlayArea::OnDisable() { cancelInvoke("TimeZero"); }

void PlayArea::PauseClick() {
  BTPlay();
  if (Panel* p = PauseAlert.get()) p->show();
  invoke("TimeZero", 0.3);
  AudioMixer::of(engine()).setVolume(0);
  logTap("Pause");
}

void PlayArea::TimeZero() { engine().time().setTimeScale(0); }

void PlayArea::ResumeClick() {
  BTPlay();
  // A resume within 0.3 s of the pause would otherwise freeze the game with the panel hidden.
  cancelInvoke("TimeZero");
  if (Panel* p = PauseAlert.get()) p->hide();
  engine().time().setTimeScale(1);
  AudioMixer::of(engine()).setVolume(1);
  logTap("Resume");
}

void PlayArea::RestartClick() {
  BTPlay();
  engine().time().setTimeScale(1);
  AudioMixer::of(engine()).setVolume(1);
  leaveScene("Loading");
  logTap("Restart");
}

void PlayArea::backToMenu(int modeSelectNo, const char* logged) {
  BTPlay();
  engine().classState<ChooseModeState>().ModeSelectNo = modeSelectNo;
  engine().time().setTimeScale(1);
  AudioMixer::of(engine()).setVolume(1);
  leaveScene("ChooseMode");
  logTap(logged);
}

void PlayArea::HomeClick() { backToMenu(1, "Home"); }
void PlayArea::ChooseSubModeClick() { backToMenu(2, "ChooseSubMode"); }
void PlayArea::ChooseLevelClick() { backToMenu(3, "ChooseLevel"); }

void PlayArea::GearClick() {
  BTPlay();
  VehicleController* player = PlayerController.get();
  RawImage* button = GearButton.get();
  RectTransform* rect = button ? button->object().getComponent<RectTransform>() : nullptr;
  if (player) player->semiAutomatic = true;
  if (rect) {
    if (rect->pivot == kDrivePivot) {
      rect->pivot = kReversePivot;
      if (player) player->RequestGear(-1);
    } else {
      rect->pivot = kDrivePivot;
      if (player) player->RequestGear(0);
    }
  }
  if (player) player->inNeutral = false;
}

void PlayArea::ControllClick() {
  BTPlay();
  if (Panel* p = ControllerAlert.get()) p->show();
  logTap("Controll");
}

void PlayArea::ControllCloseClick() {
  BTPlay();
  if (Panel* p = ControllerAlert.get()) p->hide();
  logTap("ControllClose");
}

void PlayArea::RateUs() {
  BTPlay();
  callHub("RateUs");
  logTap("RateUs");
  engine().prefs().setInt(prefs_keys::kRateClick, 1);
  if (Panel* p = RateUsAlert.get(); p && p->shown()) p->hide();
}

void PlayArea::RateLaterClick() {
  BTPlay();
  if (Panel* p = RateUsAlert.get()) p->hide();
}

void PlayArea::MoreGame() {
  BTPlay();
  callHub("MoreGames");
  logTap("MoreGame");
}

void PlayArea::MoreGameURLClick() {
  Engine& e = engine();
  openSheetLink(e, moreGameURL);
  AnalyticsManager::LogFireBaseEvent(e, AnalyticEventParamNames::get(e).ScreenButtonTapMarketing, moreGameURL, true);
}

}  // namespace vm
