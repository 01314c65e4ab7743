#include "app/velmarsh/Wiring.h"

#include "platform/automation/DriveSession.h"
#include "platform/services/Services.h"
#include "platform/settings/Settings.h"

namespace vm {

void configureServices(Services& services, const Settings& settings) {
  (void)services;
  (void)settings;
}

void registerGameOps(DriveSession& session) { (void)session; }

}  // namespace vm
