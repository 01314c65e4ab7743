/*
 * Forwards video and store requests to a script on an object that is looked up by name. The
 * actions go through `script`, which searches anew and returns nullptr after a warning when object
 * or component is missing; the action is then skipped.
 */
#include "play/RewardHub.h"

#include <string>

#include "online/GoogleMobileAdsDemoScript.h"
#include "platform/core/Engine.h"

namespace vm {

namespace {
/// The hub lives on this lasting object when it exists.
constexpr char kHubObject[] = "GogleAds";
}  // namespace

// Looks for the object only, not for the script on it.
bool RewardHub::present() const { return engine_.find(kHubObject) != nullptr; }

GoogleMobileAdsDemoScript* RewardHub::script(const char* operation) const {
  SceneObject* hub = engine_.find(kHubObject);
  GoogleMobileAdsDemoScript* found = hub ? hub->getComponent<GoogleMobileAdsDemoScript>() : nullptr;
  if (!found) engine_.log().warning(std::string("play area: no rewarded-video hub for ") + operation);
  return found;
}

void RewardHub::showRewardedVideo() const {
  if (GoogleMobileAdsDemoScript* hub = script("Show_R")) hub->Show_R();
}

void RewardHub::rateUs() const {
  if (GoogleMobileAdsDemoScript* hub = script("RateUs")) hub->RateUs();
}

void RewardHub::moreGames() const {
  if (GoogleMobileAdsDemoScript* hub = script("MoreGames")) hub->MoreGames();
}

}  // namespace vm
