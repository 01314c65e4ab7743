/*
 * Plays a rewarded video as a small state machine driven by unscaled time. showRewardedVideo sets
 * showing_ and the countdown, deliver runs it down, and finish, which finishNow and closeEarly
 * also use, clears the state and reports the ending. Availability needs a non-empty application
 * key, so init has to come before a show can succeed. Opening and finishing change the state first
 * and then call a copy of the handlers.
 */
#include "platform/services/RewardedVideoSimulator.h"

#include <array>
#include <utility>

#include "platform/settings/Settings.h"

namespace vm {

namespace {

constexpr std::array<std::pair<AdOutcome, std::string_view>, 3> kOutcomeNames{{
    {AdOutcome::Reward, "reward"},
    {AdOutcome::Close, "close"},
    {AdOutcome::Fail, "fail"},
}};

const RewardPlacement kPlacement{"DefaultRewardedVideo", "Virtual Item", 1};

// An unset handler is skipped, so the owner may register just the callbacks it needs.
template <class Handler, class... Args>
void call(const Handler& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

std::string_view adOutcomeName(AdOutcome outcome) {
  for (const auto& [o, name] : kOutcomeNames)
    if (o == outcome) return name;
  // Reached only by a value outside the enumeration, since each declared outcome is in the table.
  return "reward";
}

std::optional<AdOutcome> adOutcomeNamed(std::string_view name) {
  for (const auto& [o, n] : kOutcomeNames)
    if (n == name) return o;
  return std::nullopt;
}

RewardedVideoSimulatorConfig RewardedVideoSimulatorConfig::fromSettings(const Settings& settings) {
  RewardedVideoSimulatorConfig config;
  config.available = settings.ads.available;
  // An unrecognised name falls back to Reward instead of failing.
  config.outcome = adOutcomeNamed(settings.ads.outcome).value_or(AdOutcome::Reward);
  config.videoSeconds = settings.ads.videoSeconds;
  return config;
}

RewardedVideoSimulator::RewardedVideoSimulator(RewardedVideoSimulatorConfig config) : config_(config) {}

std::string RewardedVideoSimulator::advertiserId() const { return "00000000-0000-4000-8000-000000000000"; }

std::string RewardedVideoSimulator::validateIntegration() const {
  return std::string("rewarded-video simulator: integration ok, client-side callbacks ") +
         (clientSideCallbacks_ ? "on" : "off");
}

void RewardedVideoSimulator::init(const std::string& appKey) {
  // The key is stored before availability is worked out, because an empty key makes videos
  // unavailable. The handler is called even when nothing changed, so it has to be set before init
  // to hear this.
  appKey_ = appKey;
  call(handlers_.availabilityChanged, isRewardedVideoAvailable());
}

bool RewardedVideoSimulator::isRewardedVideoAvailable() const {
  return config_.available && !appKey_.empty() && !showing_;
}

void RewardedVideoSimulator::setAvailable(bool available) {
  // The combined state is compared, not the flag alone, so a flip without effect stays silent, for
  // example before init or while a video is showing.
  const bool before = isRewardedVideoAvailable();
  config_.available = available;
  if (isRewardedVideoAvailable() != before) call(handlers_.availabilityChanged, isRewardedVideoAvailable());
}

void RewardedVideoSimulator::showRewardedVideo() {
  if (!isRewardedVideoAvailable()) {
    // A refused show opened nothing, so no closed call follows this failure.
    call(handlers_.showFailed, AdError{509, showing_ ? "a video is showing already" : "no video available"});
    return;
  }
  showing_ = true;
  secondsLeft_ = config_.videoSeconds;
  const RewardedVideoHandlers handlers = handlers_;
  call(handlers.opened);
  call(handlers.started);
}

void RewardedVideoSimulator::deliver(double unscaledSeconds) {
  if (!showing_) return;
  secondsLeft_ -= unscaledSeconds;
  // A small tolerance: frame lengths summed in floating point end a 3-second video on its 180th frame.
  if (secondsLeft_ <= 1e-9) finish(config_.outcome);
}

bool RewardedVideoSimulator::finishNow() {
  if (!showing_) return false;
  finish(config_.outcome);
  return true;
}

bool RewardedVideoSimulator::closeEarly() {
  if (!showing_) return false;
  finish(AdOutcome::Close);
  return true;
}

void RewardedVideoSimulator::finish(AdOutcome outcome) {
  // Cleared before the handlers run, so they no longer see a video as showing.
  showing_ = false;
  secondsLeft_ = 0;
  // A copy: a handler may replace the handlers while it runs.
  const RewardedVideoHandlers handlers = handlers_;
  switch (outcome) {
    case AdOutcome::Reward:
      call(handlers.ended);
      call(handlers.rewarded, kPlacement);
      break;
    case AdOutcome::Close:
      call(handlers.ended);
      break;
    case AdOutcome::Fail:
      call(handlers.showFailed, AdError{520, "the video broke off"});
      break;
  }
  // An opened video always closes, so the game that it froze runs again.
  call(handlers.closed);
}

}  // namespace vm
