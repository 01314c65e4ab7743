/*
 * Joins the platform's services and automation ops to the game. The services are filled in first,
 * since the engine is built from them; their warnings can be connected only once that engine and
 * its log exist. The ops are added later, to each drive session.
 */
#include "app/velmarsh/Wiring.h"

#include "app/velmarsh/HashOp.h"

#include "platform/automation/AnalyticsOps.h"
#include "platform/automation/DriveSession.h"
#include "platform/automation/ServiceOps.h"
#include "platform/core/Engine.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/services/Services.h"
#include "platform/settings/Settings.h"

namespace vm {

void configureServices(Services& services, const Settings& settings) {
  services.analytics = std::make_unique<JsonLinesAnalyticsService>(JsonLinesAnalyticsConfig::fromSettings(settings));
  services.web = std::make_unique<WebClient>(WebClientConfig::fromSettings(settings));
  services.online = settings.online;
  // Offline also marks the network itself as not reachable, so both places tell the same story.
  if (settings.online.offline) services.network.set(NetworkReachability::NotReachable);
  services.ads = std::make_unique<RewardedVideoSimulator>(RewardedVideoSimulatorConfig::fromSettings(settings));
  services.adsSettings = settings.ads;
}

void connectServiceWarnings(Engine& engine) {
  // The sink keeps this pointer, so the log must live as long as the sink can be called.
  Log* log = &engine.log();
  engine.services().analytics->setWarningSink([log](const std::string& warning) { log->warning(warning); });
}

void registerGameOps(DriveSession& session) {
  registerAnalyticsOps(session);
  registerServiceOps(session);
  registerHashOp(session);
}

}  // namespace vm
