// The play area's win, loss, records, unlocks and the buttons that lead to another level.
#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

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
  PrefsStore& prefs = engine().prefs();
  const int level = prefs.getInt(keys::kLevel);
  if (prefs.getInt(keys::kRateClick) == 0 && level % 2 == 0)
    if (Panel* rate = RateUsAlert.get()) rate->show();
  if (level == 10)
    if (SceneObject* next = nextBT.get()) next->setActive(false);
  GameOver = true;
  GameWinScore();
  if (Panel* p = PlayAreaAlert.get()) p->hide();
  if (Panel* p = GameWinAlert.get()) p->show();
}

void PlayArea::GameWinScore() {
  Engine& e = engine();
  PrefsStore& prefs = e.prefs();
  const int mode = prefs.getInt(keys::kMode);
  const int subMode = shared(e).subMode;
  const int level = prefs.getInt(keys::kLevel);
  const std::string starKey = keys::starKey(mode, subMode, level);
  const std::string scoreKey = keys::bestScoreKey(mode, subMode, level);
  const std::string timeKey = keys::bestTimeKey(mode, subMode, level);

  const float t = TimerCounter;
  int stars = 1;
  int factor = 0;
  if (t <= TargetTime) {
    stars = 3;
    factor = e.randomRange(45, 50);
  } else if (t <= static_cast<float>(StarP2)) {
    stars = 2;
    factor = e.randomRange(25, 35);
  } else {
    factor = e.randomRange(15, 25);
  }
  if (RawImage* picture = GameWinStars.get())
    if (static_cast<std::size_t>(stars - 1) < GameWinStarTex.size()) picture->texture = GameWinStarTex[stars - 1];

  const int score = stars * static_cast<int>(t) * factor;
  if (prefs.getInt(scoreKey) < score) prefs.setInt(scoreKey, score);
  if (prefs.getInt(starKey) < stars) prefs.setInt(starKey, stars);
  const float best = prefs.getFloat(timeKey);
  if (best == 0.0f || t < best) prefs.setFloat(timeKey, t);

  // Target and best times are shown as plain numbers; only the current time copies the clock.
  setText(GameWinBestTimeTxt, e.locale().formatFloat(prefs.getFloat(timeKey)));
  setText(GameWinCurrentTimeTxt, textOf(TimeText));
  setText(GameWinScoreTxt, std::to_string(score));
  setText(GameWinTargetTimeTxt, e.locale().formatFloat(TargetTime));

  LevelUpValueSet();

  auto& names = AnalyticEventParamNames::get(e);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWin, std::to_string(level), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWinTime, textOf(GameWinTargetTimeTxt), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWinScore, textOf(GameWinScoreTxt), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapWinStar, std::to_string(stars), true);
}

void PlayArea::LevelUpValueSet() {
  PrefsStore& prefs = engine().prefs();
  const int mode = prefs.getInt(keys::kMode);
  const int subMode = prefs.getInt(keys::kSubMode);
  const int level = prefs.getInt(keys::kLevel);
  if (level < 10) {
    prefs.setInt(keys::kLevel, level + 1);
  } else {
    const int next = subMode + 1;
    if (next <= 4 && prefs.getInt(keys::unlockLevelKey(mode, next)) == 0) {
      prefs.setInt(keys::unlockLevelKey(mode, next), 1);
      prefs.setInt(keys::subModeUnlockedKey(mode, next), 1);
    }
  }
  const std::string unlockKey = keys::unlockLevelKey(mode, subMode);
  const int stored = prefs.getInt(keys::kLevel);
  if (prefs.getInt(unlockKey) < stored) prefs.setInt(unlockKey, stored);
}

void PlayArea::GameLossMethod() {
  PrefsStore& prefs = engine().prefs();
  if (prefs.getInt(keys::kLevel) == 10)
    if (SceneObject* next = nextBT1.get()) next->setActive(false);
  GameOver = true;
  GameLossScore();
  if (Panel* p = PlayAreaAlert.get()) p->hide();
  if (Panel* p = GameLossAlert.get()) p->show();
}

void PlayArea::GameLossScore() {
  Engine& e = engine();
  PrefsStore& prefs = e.prefs();
  const int mode = prefs.getInt(keys::kMode);
  const int level = prefs.getInt(keys::kLevel);
  setText(GameLossBestTimeTxt,
          e.locale().formatFloat(prefs.getFloat(keys::bestTimeKey(mode, shared(e).subMode, level))));
  setText(GameLossTargetTimeTxt, e.locale().formatFloat(TargetTime));
  auto& names = AnalyticEventParamNames::get(e);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapFailed, std::to_string(level), false);
  AnalyticsManager::LogFireBaseEvent(e, names.ScreenButtonTapFailedTime, textOf(GameLossTargetTimeTxt), true);
}

void PlayArea::RetryClick() {
  BTPlay();
  PrefsStore& prefs = engine().prefs();
  const int level = prefs.getInt(keys::kLevel);
  if (level <= 9) prefs.setInt(keys::kLevel, level - 1);
  leaveScene("Loading");
  engine().time().setTimeScale(1);
  AudioMixer::of(engine()).setVolume(1);
  logTap("retry");
}

void PlayArea::NextFailedClick() {
  BTPlay();
  PrefsStore& prefs = engine().prefs();
  const int level = prefs.getInt(keys::kLevel);
  if (level + 1 <= 10) {
    const int mode = prefs.getInt(keys::kMode);
    const int subMode = prefs.getInt(keys::kSubMode);
    if (prefs.getInt(keys::unlockLevelKey(mode, subMode)) < level + 1) {
      setText(FreeUnlockLevelTxt, "UNLOCK MISSION " + std::to_string(level + 1) + " FOR");
      if (Panel* offer = FreeUnlockAlert.get()) offer->show();
      logTap("next");
      return;
    }
    prefs.setInt(keys::kLevel, level + 1);
    leaveScene("Loading");
  }
  logTap("next");
}

void PlayArea::UnlockFree() {
  BTPlay();
  Engine& e = engine();
  if (!e.services().network.reachable()) {
    if (Panel* notice = NoInternetAlert.get()) notice->show();
    return;
  }
  if (!hubExists()) return;
  PrefsStore& prefs = e.prefs();
  const int mode = prefs.getInt(keys::kMode);
  const int subMode = prefs.getInt(keys::kSubMode);
  prefs.setInt(keys::freeUnlockKey(mode, subMode), prefs.getInt(keys::kLevel) + 1);
  callHub("Show_R");
  AnalyticsManager::LogFireBaseEvent(e, AnalyticEventParamNames::get(e).ScreenButtonTapFailed, "UnlockFree", true);
}

void PlayArea::CloseFreeUnlock() {
  BTPlay();
  if (Panel* offer = FreeUnlockAlert.get()) offer->hide();
}

}  // namespace vm
