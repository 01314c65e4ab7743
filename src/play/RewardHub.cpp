#include "play/RewardHub.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"

namespace vm {

namespace {

/// The hub lives on this lasting object when it exists.
constexpr char kHubObject[] = "GogleAds";
constexpr char kHubClass[] = "GoogleMobileAdsDemoScript";

}  // namespace

bool RewardHub::present() const { return engine_.find(kHubObject) != nullptr; }

void RewardHub::call(const char* operation) const {
  SceneObject* hub = engine_.find(kHubObject);
  Component* script = hub ? hub->componentNamed(kHubClass) : nullptr;
  if (!script) {
    engine_.log().warning(std::string("play area: no rewarded-video hub for ") + operation);
    return;
  }
  std::string error;
  if (!script->call(operation, nlohmann::json::array(), &error)) engine_.log().error(error);
}

}  // namespace vm
