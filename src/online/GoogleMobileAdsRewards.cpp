// The hub's rewarded videos: the advertising service's set-up, Show_R and every handler.
#include "online/GoogleMobileAdsDemoScript.h"

#include "online/RewardedVideoClients.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/services/AdsService.h"
#include "platform/services/Services.h"
#include "platform/ui/Panel.h"
#include "state/RewardRequests.h"
#include "state/Tags.h"

namespace vm {

// The user id and the handlers are handed over before init, so an event the service raises while
// it initialises already finds its handler.
void GoogleMobileAdsDemoScript::Start() {
  Engine& e = engine();
  AdsService& ads = *e.services().ads;
  ads.setClientSideCallbacks(true);
  const std::string id = ads.advertiserId();
  e.log().log("GoogleMobileAdsDemoScript: advertising id " + id);
  e.log().log("GoogleMobileAdsDemoScript: validating the integration");
  e.log().log(ads.validateIntegration());
  ads.setUserId(id);
  e.log().log("GoogleMobileAdsDemoScript: engine version velmarsh " VELMARSH_VERSION);
  registerHandlers();
  ads.init(state(e).appKey);
}

void GoogleMobileAdsDemoScript::registerHandlers() {
  // The handlers hold the hub weakly: a service call after the hub is gone does nothing.
  const Ref<GoogleMobileAdsDemoScript> self = this;
  // Turns a member function pointer into a callable that takes whatever arguments the service
  // passes, so one wrapper fits the handlers without arguments, the one taking a bool and those
  // taking a struct. The handle is captured by copy and resolved at each call.
  auto to = [self](auto handler) {
    return [self, handler](auto&&... args) {
      if (GoogleMobileAdsDemoScript* hub = self.get()) (hub->*handler)(args...);
    };
  };
  RewardedVideoHandlers handlers;
  handlers.opened = to(&GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent);
  handlers.closed = to(&GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent);
  handlers.availabilityChanged = to(&GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent);
  handlers.started = to(&GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent);
  handlers.ended = to(&GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent);
  handlers.rewarded = to(&GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent);
  handlers.showFailed = to(&GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent);
  handlers.clicked = to(&GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent);
  engine().services().ads->setRewardedVideoHandlers(std::move(handlers));
}

// Showing a video grants nothing by itself: the request stays pending in the preferences until
// RewardedVideoAdRewardedEvent reads it. Without a video the player gets the notice and the
// request is withdrawn; when no request is pending either, nothing happens.
void GoogleMobileAdsDemoScript::Show_R() {
  Engine& e = engine();
  AdsService& ads = *e.services().ads;
  if (ads.isRewardedVideoAvailable()) {
    ads.showRewardedVideo();
    return;
  }
  RewardRequests requests(e.prefs());
  // The pending unlock is tested before the pending rewind here, the other way round in the reward.
  if (requests.freeUnlockPending()) {
    showTryAgain();
    // Left pending, the request would be honoured by the next rewarded video, whatever that one
    // was watched for.
    requests.dropFreeUnlock();
  } else if (requests.rewindPending()) {
    showTryAgain();
    requests.clearRewind();
  }
}

void GoogleMobileAdsDemoScript::showTryAgain() {
  // The handle reads empty once the play scene has been left; the notice is then skipped, while
  // Show_R still withdraws the request.
  if (RewardedVideoPlayScene* area = RewardedVideoClients::of(engine()).playScene.get()) area->showTryAgainNotice();
}

// What the player receives depends on the request pending in the preferences; the amount and name
// sent by the service are only logged.
void GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent(const RewardPlacement& ssp) {
  Engine& e = engine();
  e.log().log("RewardedVideoAdRewardedEvent: amount = " + std::to_string(ssp.rewardAmount) +
              ", name = " + ssp.rewardName);
  RewardRequests requests(e.prefs());
  if (requests.rewindPending()) {
    // Cleared before the play area is looked up, so the request is spent even when the main camera
    // or its component is not found.
    requests.clearRewind();
    if (SceneObject* camera = e.findWithTag(tags::kMainCamera))
      if (auto* area = camera->getComponent<RewardedVideoPlayScene>()) area->Rewind();
    // One video pays for one request: an unlock that is pending as well waits for another reward.
    return;
  }
  if (requests.freeUnlockPending()) {
    requests.grantFreeUnlock();
    e.loadScene("Loading");
  }
}

// Both calls are needed: audio sources run on unscaled time, so a time scale of 0 alone would
// leave them playing under the video.
void GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent() {
  engine().log().log("RewardedVideoAdOpenedEvent");
  AudioMixer::of(engine()).setPaused(true);
  engine().time().setTimeScale(0);
}

// Undoes the opened handler. The scale becomes 1 whatever it was before the video, since the
// earlier value is not kept.
void GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent() {
  engine().log().log("RewardedVideoAdClosedEvent");
  AudioMixer::of(engine()).setPaused(false);
  engine().time().setTimeScale(1);
}

// The value is not stored; Show_R asks the service afresh each time.
void GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
  engine().log().log(std::string("RewardedVideoAvailabilityChangedEvent: ") + (canShowAd ? "true" : "false"));
}

void GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent() { engine().log().log("RewardedVideoAdStartedEvent"); }

void GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent() { engine().log().log("RewardedVideoAdEndedEvent"); }

void GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent(const AdError& error) {
  engine().log().log("RewardedVideoAdShowFailedEvent: code = " + std::to_string(error.code) +
                     ", description = " + error.description);
}

void GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent(const RewardPlacement& ssp) {
  engine().log().log("RewardedVideoAdClickedEvent: name = " + ssp.rewardName);
}

}  // namespace vm
