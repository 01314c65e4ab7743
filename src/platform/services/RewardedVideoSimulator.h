#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/AdsService.h"
#include "platform/settings/Settings.h"

namespace vm {

/// How a simulated video ends.
enum class AdOutcome {
  /// The player watches to the end: the reward, then the close.
  Reward,
  /// The player closes the video early: the close without a reward.
  Close,
  /// The video breaks off: the show fails, then the video closes.
  Fail,
};

/// "reward", "close" or "fail".
std::string_view adOutcomeName(AdOutcome outcome);
/// The outcome called `name`, or none.
std::optional<AdOutcome> adOutcomeNamed(std::string_view name);

/// How the embedded rewarded-video simulator behaves.
struct RewardedVideoSimulatorConfig {
  bool available = AdsSettings{}.available;
  AdOutcome outcome = adOutcomeNamed(AdsSettings{}.outcome).value();
  /// Length of one video in unscaled seconds (the game is frozen while it shows).
  double videoSeconds = AdsSettings{}.videoSeconds;

  /// The program's `ads.*` settings.
  static RewardedVideoSimulatorConfig fromSettings(const Settings& settings);
};

/// What a renderer draws of the simulator: whether a video is showing and how long it still runs.
struct RewardedVideoView {
  bool showing = false;
  double secondsLeft = 0;
};

/// The embedded advertising service: a local rewarded video that needs no
/// account and no network. A show opens the video at once (opened, started);
/// after its length in unscaled time it ends with the configured outcome:
/// ended, rewarded and closed; ended and closed; or show failed and closed.
class RewardedVideoSimulator final : public AdsService {
 public:
  explicit RewardedVideoSimulator(RewardedVideoSimulatorConfig config = {});

  void setClientSideCallbacks(bool on) override { clientSideCallbacks_ = on; }
  std::string advertiserId() const override;
  std::string validateIntegration() const override;
  void setUserId(const std::string& userId) override { userId_ = userId; }
  void setRewardedVideoHandlers(RewardedVideoHandlers handlers) override { handlers_ = std::move(handlers); }
  void init(const std::string& appKey) override;
  bool isRewardedVideoAvailable() const override;
  void showRewardedVideo() override;
  void deliver(double unscaledSeconds) override;

  /// Changes availability; the availability handler hears of a change.
  void setAvailable(bool available);
  void setOutcome(AdOutcome outcome) { config_.outcome = outcome; }
  const RewardedVideoSimulatorConfig& config() const { return config_; }
  /// Ends the video that is showing now, with the configured outcome; false when none is showing.
  bool finishNow();
  /// The player closes the video that is showing before its end: it closes without a
  /// reward, whatever outcome is configured; false when none is showing.
  bool closeEarly();

  RewardedVideoView view() const { return {showing_, showing_ ? secondsLeft_ : 0}; }
  const std::string& appKey() const { return appKey_; }
  const std::string& userId() const { return userId_; }

 private:
  void finish(AdOutcome outcome);

  RewardedVideoSimulatorConfig config_;
  RewardedVideoHandlers handlers_;
  std::string appKey_;
  std::string userId_;
  bool clientSideCallbacks_ = false;
  bool showing_ = false;
  double secondsLeft_ = 0;
};

}  // namespace vm
