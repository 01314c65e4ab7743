#include "analytics/CrashlyticsInit.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace vm {

VM_DEFINE_COMPONENT(CrashlyticsInit)

void CrashlyticsInit::describe(Describe<CrashlyticsInit>&) {}

void CrashlyticsInit::Start() {
  // The callback may come on the service's worker thread: it touches only the
  // service and the log, both safe from any thread, and outlives no engine.
  AnalyticsService* service = engine().services().analytics.get();
  Log* log = &engine().log();
  service->checkAndFixDependencies([service, log](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      log->error("Could not resolve all Firebase dependencies: " + std::string(dependencyStatusName(status)));
      return;
    }
    service->defaultApp();
    for (const std::string& report : service->startCrashReporting())
      log->warning("crash report from an earlier run: " + report);
  });
}

}  // namespace vm
