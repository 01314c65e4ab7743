#pragma once

#include <memory>

#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Clock.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/Network.h"

namespace vm {

class PrefsStore;

/// The outside services one engine talks to. Each is an interface with an
/// embedded default that works on a fresh machine without accounts or network.
struct Services {
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<LinkOpener> links;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<AdsService> ads;
  NetworkStatus network;

  Services();
  ~Services();
  Services(Services&&) noexcept;
  Services& operator=(Services&&) noexcept;
};

}  // namespace vm
