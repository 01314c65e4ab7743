// The play area's win, loss and the buttons that lead to another level.
#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "play/LevelClock.h"
#include "play/PlayArea.h"
#include "play/Progression.h"
#include "play/RewardHub.h"

namespace vm {

namespace {

void setText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

std::string textOf(const Ref<Text>& label) {
  const Text* t = label.get();
  return t ? t->text : std::string();
}

}  // namespace

void PlayArea::GameWinMethod() {
  Progression progression(engine().prefs());
  if (progression.askToRate()) show(RateUsAlert);
  if (progression.atLastLevel())
    if (SceneObject* next = nextBT.get()) next->setActive(false);
  GameOver = true;
  tellCourse();
  scoreWin();
  hide(PlayAreaAlert);
  show(GameWinAlert);
}

void PlayArea::scoreWin() {
  Engine& e = engine();
  Progression progression(e.prefs());
  LevelChoice played = progression.stored();
  played.subMode = shared(e).subMode;  // the records belong to the sub-mode the level was set up with

  const float t = TimerCounter;
  const int stars = StarLimits{TargetTime, StarP2}.starsAt(t);
  const auto [lowest, beyond] = scoreFactorRange(stars);
  const int factor = e.randomRange(lowest, beyond);
  if (RawImage* picture = GameWinStars.get())
    if (static_cast<std::size_t>(stars - 1) < GameWinStarTex.size()) picture->texture = GameWinStarTex[stars - 1];

  const int score = stars * static_cast<int>(t) * factor;
  const float best = progression.recordWin(played, stars, score, t);
  setText(GameWinBestTimeTxt, clockText(best));
  setText(GameWinCurrentTimeTxt, textOf(TimeText));
  setText(GameWinScoreTxt, std::to_string(score));
  setText(GameWinTargetTimeTxt, clockText(TargetTime));

  progression.advanceAfterWin();

  auto& names = AnalyticEventParamNames::get(e);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWin, std::to_string(played.level), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWinTime, textOf(GameWinTargetTimeTxt), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWinScore, textOf(GameWinScoreTxt), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWinStar, std::to_string(stars), true);
}

void PlayArea::GameLossMethod() {
  if (Progression(engine().prefs()).atLastLevel())
    if (SceneObject* next = nextBT1.get()) next->setActive(false);
  GameOver = true;
  tellCourse();
  fillLossPanel();
  hide(PlayAreaAlert);
  show(GameLossAlert);
}

void PlayArea::fillLossPanel() {
  Engine& e = engine();
  LevelChoice played = Progression(e.prefs()).stored();
  played.subMode = shared(e).subMode;
  setText(GameLossBestTimeTxt, clockText(Progression(e.prefs()).bestTime(played)));
  setText(GameLossTargetTimeTxt, clockText(TargetTime));
  auto& names = AnalyticEventParamNames::get(e);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapFailed, std::to_string(played.level), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapFailedTime, textOf(GameLossTargetTimeTxt), true);
}

void PlayArea::RetryClick() {
  BTPlay();
  Progression(engine().prefs()).stepBackForRetry();
  leaveScene("Loading");
  unfreeze();
  logTap("retry");
}

void PlayArea::NextFailedClick() {
  BTPlay();
  Progression progression(engine().prefs());
  if (progression.hasNextLevel()) {
    if (!progression.nextLevelUnlocked()) {
      const int next = progression.stored().level + 1;
      setText(FreeUnlockLevelTxt, "UNLOCK MISSION " + std::to_string(next) + " FOR");
      show(FreeUnlockAlert);
      logTap("next");
      return;
    }
    progression.storeNextLevel();
    leaveScene("Loading");
  }
  logTap("next");
}

void PlayArea::UnlockFree() {
  BTPlay();
  Engine& e = engine();
  if (!e.services().network.reachable()) {
    show(NoInternetAlert);
    return;
  }
  const RewardHub hub(e);
  if (!hub.present()) return;
  Progression(e.prefs()).requestFreeUnlock();
  hub.call("Show_R");
  AnalyticsManager::LogFireBaseEvent(e, AnalyticEventParamNames::get(e).ScreenButtonTapFailed, "UnlockFree", true);
}

void PlayArea::CloseFreeUnlock() {
  BTPlay();
  hide(FreeUnlockAlert);
}

}  // namespace vm
