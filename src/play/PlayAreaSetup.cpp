// The play area's setup, clock, live stars and checkpoints.
#include <cmath>
#include <cstdio>

#include "analytics/AnalyticsManager.h"
#include "menu/BGSound.h"
#include "online/GameURL.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/PlayArea.h"
#include "rewind/TimeKeeper.h"
#include "rewind/TimeKeeper_AI.h"
#include "state/PrefsKeys.h"
#include "vehicles/ChaseCamera.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

constexpr int kLevelObjects = 30;

void setShown(const Ref<Panel>& panel, bool shown) {
  if (Panel* p = panel.get()) shown ? p->show() : p->hide();
}

}  // namespace

PlayArea::Shared& PlayArea::shared(Engine& engine) { return engine.classState<Shared>(); }

void PlayArea::Awake() { shared(engine()).instance = this; }

void PlayArea::Start() {
  Engine& e = engine();
  PrefsStore& prefs = e.prefs();
  startPoster();
  e.time().setTimeScale(1);

  setShown(PlayAreaAlert, true);
  for (const Ref<Panel>* panel : {&PauseAlert, &GameLossAlert, &GameWinAlert, &CrashAlert, &RewindAlert,
                                  &NoInternetAlert, &ControllerAlert, &FreeUnlockAlert, &TryAgainAlert, &RateUsAlert})
    setShown(*panel, false);
  if (SceneObject* rewind = RewindObject.get()) rewind->setActive(false);

  // A new level has no crash to rewind: a request left over from an earlier
  // level (a video closed before its reward) must not rewind this one.
  prefs.setInt(keys::kRewind, 0);

  getLevelObject();
  shared(e).subMode = prefs.getInt(keys::kSubMode);
  const int subMode = shared(e).subMode;

  if (Slider* slider = RewindSlider.get()) {
    Ref<PlayArea> self = this;
    slider->onValueChanged.addListener([self](float) {
      if (PlayArea* area = self.get()) area->OnValueRewind();
    });
  }

  char mission[24];
  std::snprintf(mission, sizeof mission, "%02lld", (subMode - 1LL) * 10 + prefs.getInt(keys::kLevel));
  for (const Ref<Text>& label : MissionNo)
    if (Text* t = label.get()) t->text = mission;

  const float stored = prefs.getFloat(keys::kTargetTime);
  if (subMode == 1) {
    OneTimeRewind = 1;
    TargetTime = stored;
    ShowAdd = true;
  } else {
    OneTimeRewind = (subMode == 2 || subMode == 3) ? 1 : 10000;
    TargetTime = 2 * stored;
    ShowAdd = false;
  }
  const int whole = static_cast<int>(TargetTime);
  StarP2 = whole + whole / 2;

  moveListenerToCamera();

  AI_Rewind.clear();
  for (TimeKeeper_AI* recorder : e.findObjectsOfType<TimeKeeper_AI>()) AI_Rewind.push_back(recorder);
}

void PlayArea::getLevelObject() {
  PrefsStore& prefs = engine().prefs();
  const int mode = prefs.getInt(keys::kMode);
  const int level = prefs.getInt(keys::kLevel);
  const bool known = mode >= 1 && mode <= 3 && level >= 1 && level <= 10;
  const int index = known ? mode * 10 + level - 11 : -1;  // checked first: a saved value may be anything
  CheckPoint.clear();
  if (index < 0 || index >= kLevelObjects) {
    engine().log().error("play area: no level object for mode " + std::to_string(mode) + " and level " +
                         std::to_string(level) + "; no level is set up");
    return;
  }
  auto at = [&](const std::vector<Ref<SceneObject>>& list) -> SceneObject* {
    return static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].get() : nullptr;
  };
  if (SceneObject* obstacles = at(ObstaclePoint)) obstacles->setActive(true);
  SceneObject* root = at(AllCheckPoint);
  if (root) {
    root->setActive(true);
    root->walk(
        [&](SceneObject& o) {
          if (o.name() == "CheckPoint") CheckPoint.push_back(&o);
        },
        Visit::ActiveOnly);
  }
  for (const Ref<SceneObject>& checkpoint : CheckPoint) checkpoint->setActive(false);
  if (CheckPoint.size() > 0) {
    CheckPoint[0]->setActive(true);
    CheckPoint[0]->setTag("CheckPoint");
    tint(*CheckPoint[0], Green);
  }
  if (CheckPoint.size() > 1) {
    CheckPoint[1]->setActive(true);
    CheckPoint[1]->setTag("Untagged");
    tint(*CheckPoint[1], Orange);
  }
  ParkingPlace = engine().findWithTag("ParkingPlace");
  if (SceneObject* place = ParkingPlace.get()) place->setActive(false);
}

void PlayArea::tint(SceneObject& checkpoint, const Color& colour) {
  if (auto* particles = checkpoint.getComponentInChildren<ParticleSystem>(Visit::All)) particles->startColor = colour;
}

void PlayArea::EnableDisable() {
  const int c = CurrentCheckPoint;
  const int n = static_cast<int>(CheckPoint.size());
  if (c < 0 || c >= n) return;  // every checkpoint is passed already, or the index was set out of range
  CheckPoint[static_cast<std::size_t>(c)]->setActive(false);
  if (c + 1 < n) {
    SceneObject& next = *CheckPoint[static_cast<std::size_t>(c + 1)];
    next.setTag("CheckPoint");
    tint(next, Green);
  }
  CurrentCheckPoint = c + 1;
  if (c + 2 < n) {
    SceneObject& preview = *CheckPoint[static_cast<std::size_t>(c + 2)];
    preview.setActive(true);
    preview.setTag("Untagged");
    tint(preview, Orange);
  }
  if (n == c + 1 + 3)
    if (SceneObject* place = ParkingPlace.get()) place->setActive(true);
}

void PlayArea::Update() {
  if (!GameOver) {
    Show_Timer();
    PrintStar();
  }
  if (TimeKeeper::state(engine()).isRewinding)
    if (Slider* slider = RewindSlider.get()) slider->setValue(static_cast<float>(TimeKeeper::state(engine()).indexVal));
}

std::string PlayArea::clockText(double seconds) {
  // Whole milliseconds, halves away from zero; hundredths are truncated.
  const long long totalMs = std::llround(seconds * 1000.0);
  const long long minutes = (totalMs / 60000) % 60;
  const long long secs = (totalMs / 1000) % 60;
  const long long hundredths = (totalMs % 1000) / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", minutes, secs, hundredths);
  return text;
}

void PlayArea::Show_Timer() {
  TimerCounter += static_cast<float>(engine().time().deltaTime());
  const long long totalMs = std::llround(static_cast<double>(TimerCounter) * 1000.0);
  Timer = static_cast<double>(totalMs) / 1000.0;
  Minutes = static_cast<int>((totalMs / 60000) % 60);
  Seconds = static_cast<int>((totalMs / 1000) % 60);
  MilliSeconds = static_cast<int>(totalMs % 1000);
  Milli = MilliSeconds / 10;
  if (Text* clock = TimeText.get()) clock->text = clockText(TimerCounter);
}

void PlayArea::PrintStar() {
  if (StarTex.empty()) return;
  const float t = TimerCounter;
  auto empty = [&](std::size_t star) {
    if (star < PlayAreaStars.size())
      if (RawImage* image = PlayAreaStars[star].get()) image->texture = StarTex[0];
  };
  if (t > TargetTime && t <= static_cast<float>(StarP2))
    empty(2);
  else if (t > static_cast<float>(StarP2))
    empty(1);
}

void PlayArea::BTPlay() {
  if (SceneObject* sound = engine().find("ForSound"))
    if (auto* bg = sound->getComponent<BGSound>()) bg->BT_Sound_Effect();
}

void PlayArea::moveListenerToCamera() {
  SceneObject* sound = engine().find("ForSound");
  ChaseCamera* chase = engine().findObjectOfType<ChaseCamera>();
  if (!sound || !chase) return;
  if (auto* listener = sound->getComponent<AudioListener>()) engine().destroy(*listener);
  if (!chase->object().getComponent<AudioListener>()) chase->object().addComponent<AudioListener>();
}

void PlayArea::returnListener() {
  SceneObject* sound = engine().find("ForSound");
  if (!sound) return;
  if (ChaseCamera* chase = engine().findObjectOfType<ChaseCamera>())
    if (auto* listener = chase->object().getComponent<AudioListener>()) engine().destroy(*listener);
  if (!sound->getComponent<AudioListener>()) sound->addComponent<AudioListener>();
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

Routine PlayArea::FetchGameImage() {
  // The list is held by the lasting front; it is looked up again each frame in case the front is gone.
  auto list = [this]() -> GameURL* {
    const AnalyticsManager* front = AnalyticsManager::instance(engine());
    return front ? front->gameURL.get() : nullptr;
  };
  while (list() && !list()->randomTexture) co_await NextFrame{};
  GameURL* picked = list();
  if (!picked) co_return;
  if (RawImage* image = moreGameImage.get()) image->texture = picked->randomTexture;
  moreGameURL = picked->randomGameUrl;
  if (SceneObject* poster = moreGameObj.get()) poster->setActive(true);
}

}  // namespace vm
