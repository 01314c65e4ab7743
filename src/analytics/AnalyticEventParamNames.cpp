/*
 * Gives access to the one set of analytics descriptors an engine holds and lists them by name.
 */
#include "analytics/AnalyticEventParamNames.h"

#include "platform/core/Engine.h"

namespace vm {

// Keyed by engine, so two engines in one process do not share descriptor values.
AnalyticEventParamNames& AnalyticEventParamNames::get(Engine& engine) {
  return engine.classState<AnalyticEventParamNames>();
}

// The pointers lead to the live members, so a change made through them is what later events send;
// they must not outlive the catalogue.
std::vector<std::pair<std::string_view, EventParams*>> AnalyticEventParamNames::all() {
  return {{"Internet", &Internet},
          {"SessionCount", &SessionCount},
          {"InstallDays", &InstallDays},
          {"GameplayCount", &GameplayCount},
          {"ScreenButtonTapSplash", &ScreenButtonTapSplash},
          {"ScreenButtonTapMarketing", &ScreenButtonTapMarketing},
          {"ScreenButtonTapMode", &ScreenButtonTapMode},
          {"ScreenButtonTapLevel", &ScreenButtonTapLevel},
          {"ScreenButtonTapController", &ScreenButtonTapController},
          {"ScreenButtonTapWin", &ScreenButtonTapWin},
          {"ScreenButtonTapWinTime", &ScreenButtonTapWinTime},
          {"ScreenButtonTapWinScore", &ScreenButtonTapWinScore},
          {"ScreenButtonTapWinStar", &ScreenButtonTapWinStar},
          {"ScreenButtonTapFailed", &ScreenButtonTapFailed},
          {"ScreenButtonTapFailedTime", &ScreenButtonTapFailedTime},
          {"ScreenButtonTapPlayArea", &ScreenButtonTapPlayArea}};
}

}  // namespace vm
