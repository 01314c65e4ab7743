#pragma once

#include <memory>

#include "platform/core/Clock.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/Network.h"
#include "platform/settings/Settings.h"
#include "platform/web/WebClient.h"

namespace vm {

class PrefsStore;

/// The outside services one engine talks to. Each is an interface with an
/// embedded default that works on a fresh machine without accounts or network.
struct Services {
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<LinkOpener> links;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<AnalyticsService> analytics;
  /// Web requests; the default client uses the default limits and trust.
  std::unique_ptr<WebClient> web;
  std::unique_ptr<AdsService> ads;
  NetworkStatus network;
  /// Addresses and identifiers of the online content (build settings).
  OnlineSettings online;
  /// The advertising service's build settings (the application key) and its simulator's behaviour.
  AdsSettings adsSettings;

  /// Answers the services owe the main thread: web requests and dependency checks
  /// still running. A run that must not depend on how fast they come waits for none
  /// to be owed before each frame.
  std::size_t answersOwed() const;

  Services();
  ~Services();
  Services(Services&&) noexcept;
  Services& operator=(Services&&) noexcept;
};

}  // namespace vm
