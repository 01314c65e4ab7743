#include "app/velmarsh/Wiring.h"

#include "app/velmarsh/HashOp.h"

#include "platform/automation/AnalyticsOps.h"
#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/services/Services.h"
#include "platform/settings/Settings.h"

namespace vm {

void configureServices(Services& services, const Settings& settings) {
  services.analytics = std::make_unique<JsonLinesAnalyticsService>(JsonLinesAnalyticsConfig::fromSettings(settings));
}

void connectServiceWarnings(Engine& engine) {
  Log* log = &engine.log();
  engine.services().analytics->setWarningSink([log](const std::string& warning) { log->warning(warning); });
}

void registerGameOps(DriveSession& session) {
  registerAnalyticsOps(session);
  registerHashOp(session);
}

}  // namespace vm
