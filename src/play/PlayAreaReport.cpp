/*
 * Turns the events of a level into named analytics values: the methods look up the parameter names
 * through the engine and hand a name with its text to the analytics front. Values that belong
 * together go out in a row, and only the last call of a method passes true, so the order of the
 * calls matters.
 */
#include "play/PlayAreaReport.h"

#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"

namespace vm {

void PlayAreaReport::tap(const std::string& button) const {
  AnalyticsManager::LogFireBaseEvent(engine_, AnalyticEventParamNames::get(engine_).ScreenButtonTapPlayArea, button,
                                     true);
}

// The numbers are turned into text first. The stars close the group, so a value added later
// belongs before them and passes false.
void PlayAreaReport::win(int level, const std::string& targetTime, const std::string& score, int stars) const {
  auto& names = AnalyticEventParamNames::get(engine_);
  AnalyticsManager::LogFireBaseEvent(engine_, names.ScreenButtonTapWin, std::to_string(level), false);
  AnalyticsManager::LogFireBaseEvent(engine_, names.ScreenButtonTapWinTime, targetTime, false);
  AnalyticsManager::LogFireBaseEvent(engine_, names.ScreenButtonTapWinScore, score, false);
  AnalyticsManager::LogFireBaseEvent(engine_, names.ScreenButtonTapWinStar, std::to_string(stars), true);
}

void PlayAreaReport::loss(int level, const std::string& targetTime) const {
  auto& names = AnalyticEventParamNames::get(engine_);
  AnalyticsManager::LogFireBaseEvent(engine_, names.ScreenButtonTapFailed, std::to_string(level), false);
  AnalyticsManager::LogFireBaseEvent(engine_, names.ScreenButtonTapFailedTime, targetTime, true);
}

// Uses the same parameter as the level number of a loss, so its value is either a number or the
// text "UnlockFree".
void PlayAreaReport::freeUnlock() const {
  AnalyticsManager::LogFireBaseEvent(engine_, AnalyticEventParamNames::get(engine_).ScreenButtonTapFailed, "UnlockFree",
                                     true);
}

void PlayAreaReport::poster(const std::string& link) const {
  AnalyticsManager::LogFireBaseEvent(engine_, AnalyticEventParamNames::get(engine_).ScreenButtonTapMarketing, link,
                                     true);
}

}  // namespace vm
