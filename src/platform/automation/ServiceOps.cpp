/*
 * Gives an automation client access to the engine's outside services: opened links, rewarded
 * videos and network reachability. The link and video ops work only when the engine runs with the
 * recording or simulated implementation, which they find by a checked cast on every call;
 * otherwise they throw DriveError. The handlers hold the engine by reference, so it must outlive
 * the session.
 */
#include "platform/automation/ServiceOps.h"

#include <memory>

#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/services/Services.h"

namespace vm {

using nlohmann::json;

namespace {

// A null service pointer also fails the cast, so a run without an advertising service gets the
// same error.
RewardedVideoSimulator& simulator(Engine& engine) {
  auto* ads = dynamic_cast<RewardedVideoSimulator*>(engine.services().ads.get());
  if (!ads) throw DriveError("the advertising service of this run is not the rewarded-video simulator");
  return *ads;
}

json simulatorState(const RewardedVideoSimulator& ads) {
  const RewardedVideoView view = ads.view();
  return {{"available", ads.config().available},
          {"outcome", std::string(adOutcomeName(ads.config().outcome))},
          {"showing", view.showing},
          {"seconds_left", view.secondsLeft}};
}

}  // namespace

void registerServiceOps(DriveSession& session) {
  Engine& engine = session.engine();
  // How many links earlier calls have returned. It is shared because the handler outlives this
  // function and is stored as a copyable function, whose copies must all advance one count.
  auto reported = std::make_shared<std::size_t>(0);
  session.addOp("links", [&engine, reported](const json&) {
    auto* links = dynamic_cast<RecordingLinkOpener*>(engine.services().links.get());
    if (!links) throw DriveError("the link opener of this run keeps no record of its links");
    const auto& opened = links->opened();
    json fresh = json::array();
    // With three links recorded and one already reported, this returns the entries at 1 and 2 and
    // the count becomes 3; a repeated call then returns an empty list.
    for (std::size_t i = *reported; i < opened.size(); ++i) fresh.push_back(opened[i]);
    *reported = opened.size();
    return json{{"links", std::move(fresh)}};
  });

  session.addOp("ads", [&engine](const json& request) {
    RewardedVideoSimulator& ads = simulator(engine);
    // Both fields are checked before either is applied, so a bad request changes nothing.
    std::optional<bool> available;
    // Empty means the field was omitted, so that setting keeps its value; a request with neither
    // field just reads the state.
    std::optional<AdOutcome> outcome;
    if (request.contains("available"))
      available = requireMember(request, "available", json::value_t::boolean).get<bool>();
    if (request.contains("outcome")) {
      const std::string name = requireString(request, "outcome");
      outcome = adOutcomeNamed(name);
      if (!outcome) throw DriveError("outcome " + quotedEcho(name) + " is not one of reward, close, fail");
    }
    if (outcome) ads.setOutcome(*outcome);
    if (available) ads.setAvailable(*available);
    return simulatorState(ads);
  });

  session.addOp("ads.finish", [&engine](const json&) {
    RewardedVideoSimulator& ads = simulator(engine);
    // The state is read after the video has ended, so the reply shows the result of finishing.
    if (!ads.finishNow()) throw DriveError("no rewarded video is showing");
    return simulatorState(ads);
  });

  // Read-only: the game decides reachability itself, from its network checks and online.offline.
  session.addOp("network", [&engine](const json&) {
    return json{{"reachable", engine.services().network.reachable()}};
  });
}

}  // namespace vm
