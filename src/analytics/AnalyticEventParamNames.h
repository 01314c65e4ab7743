#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "analytics/EventParams.h"

namespace vm {

class Engine;

/// The catalogue of every analytics event the game sends: sixteen shared
/// descriptors, created together (in this order) on the first access of a
/// run and kept for the whole run. Senders read them here and hand them to
/// `AnalyticsManager::LogFireBaseEvent` with a value; only the manager writes
/// a `Value` directly.
class AnalyticEventParamNames {
 public:
  /// The catalogue of this run.
  static AnalyticEventParamNames& get(Engine& engine);

  AnalyticEventParamNames() = default;
  AnalyticEventParamNames(const AnalyticEventParamNames&) = delete;
  AnalyticEventParamNames& operator=(const AnalyticEventParamNames&) = delete;

  /// "on" while the network is reachable, "off" when it is not.
  EventParamsString Internet{"internet", "action", "on"};
  /// The run's launch counter; always logged held.
  EventParamsInt SessionCount{"session_count", "count", 0};
  EventParamsInt InstallDays{"install_day", "day_count", 0};
  EventParamsInt GameplayCount{"gameplay", "gplay_count", 0};
  EventParamsString ScreenButtonTapSplash{"screen_button_tap", "splash"};
  EventParamsString ScreenButtonTapMarketing{"marketing_game_tap", "marketing_game"};
  EventParamsString ScreenButtonTapMode{"game_mode", "mode"};
  EventParamsString ScreenButtonTapLevel{"game_mode_level", "level"};
  EventParamsString ScreenButtonTapController{"driving_mode", "controller"};
  EventParamsString ScreenButtonTapWin{"level_win", "levelNo"};
  EventParamsString ScreenButtonTapWinTime{"level_win", "time"};
  EventParamsString ScreenButtonTapWinScore{"level_win", "score"};
  EventParamsString ScreenButtonTapWinStar{"level_win", "stars"};
  EventParamsString ScreenButtonTapFailed{"level_failed", "levelNo"};
  EventParamsString ScreenButtonTapFailedTime{"level_failed", "time"};
  EventParamsString ScreenButtonTapPlayArea{"screen_button_tap", "play_area"};

  /// Every descriptor with its field name, in catalogue order (for inspection).
  std::vector<std::pair<std::string_view, EventParams*>> all();
};

}  // namespace vm
