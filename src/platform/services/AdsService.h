#pragma once

#include <functional>
#include <string>

namespace vm {

/// The reward a finished rewarded video pays: its placement, and the reward's name and amount.
struct RewardPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

/// Why a rewarded video could not be shown.
struct AdError {
  int code = 0;
  std::string description;
};

/// What the advertising service reports about rewarded videos. Every handler
/// is called on the main thread; an empty handler is skipped.
struct RewardedVideoHandlers {
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(bool canShowAd)> availabilityChanged;
  std::function<void()> started;
  std::function<void()> ended;
  std::function<void(const RewardPlacement&)> rewarded;
  std::function<void(const AdError&)> showFailed;
  std::function<void(const RewardPlacement&)> clicked;
};

/// The advertising service, used for rewarded videos only. Main thread only.
class AdsService {
 public:
  virtual ~AdsService() = default;

  /// Lets the client decide about rewards (the rewarded handler is called on the device).
  virtual void setClientSideCallbacks(bool on) = 0;
  /// The device's advertising id.
  virtual std::string advertiserId() const = 0;
  /// The service's integration self-check; returns its report as one line.
  virtual std::string validateIntegration() const = 0;
  virtual void setUserId(const std::string& userId) = 0;
  /// Replaces the rewarded-video handlers.
  virtual void setRewardedVideoHandlers(RewardedVideoHandlers handlers) = 0;
  /// Starts the service with the application key.
  virtual void init(const std::string& appKey) = 0;
  virtual bool isRewardedVideoAvailable() const = 0;
  /// Shows a rewarded video; the outcome arrives through the handlers.
  virtual void showRewardedVideo() = 0;
  /// Delivers what has become due; the engine calls it at the start of every
  /// frame with the frame's unscaled length, on the main thread.
  virtual void deliver(double unscaledSeconds) = 0;
};

}  // namespace vm
