/*
 * Fills empty service slots with defaults in place, then attaches callbacks, so supplied and
 * default services are wired alike; the callbacks hold references, so the log and the queue must
 * outlive their use.
 */
#include "platform/program/DefaultServices.h"

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/services/Services.h"

namespace vm {

ResilientPrefsStore& completeServices(Services& services, Log& log, MainThreadQueue& mainThread) {
  if (!services.prefs) services.prefs = SqlitePrefsStore::openInMemory();
  // The wrap is unconditional, so a second call on the same services would put one guard inside
  // another.
  auto guarded = std::make_unique<ResilientPrefsStore>(std::move(services.prefs),
                                                       [&log](const std::string& warning) { log.warning(warning); });
  // Taken before the move below empties `guarded`; the object itself stays at the same address.
  ResilientPrefsStore& guard = *guarded;
  services.prefs = std::move(guarded);
  if (!services.links) services.links = std::make_unique<RecordingLinkOpener>();
  if (!services.clock) services.clock = std::make_unique<SystemClock>();
  if (!services.analytics) services.analytics = std::make_unique<JsonLinesAnalyticsService>();
  if (!services.ads) services.ads = std::make_unique<RewardedVideoSimulator>();
  services.analytics->setWarningSink([&log](const std::string& warning) { log.warning(warning); });
  if (!services.web) services.web = std::make_unique<WebClient>();
  services.web->setMainThread([&mainThread](std::function<void()> work) { mainThread.post(std::move(work)); });
  return guard;
}

}  // namespace vm
