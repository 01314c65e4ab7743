#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/settings/Settings.h"

namespace vm {

/// Largest encoded picture accepted for decoding, in bytes.
inline constexpr std::int64_t kMaxPictureBytes = 16 * 1024 * 1024;
/// Largest width or height of a picture accepted for decoding, in pixels.
inline constexpr int kMaxPictureSide = 4096;
/// Largest width or height a decoded picture is kept at, in pixels: more than the UI
/// ever draws a poster at, and 4 MB of pixels at most, so that a list of sixteen
/// posters at the size limit keeps within 64 MB.
inline constexpr int kMaxKeptPictureSide = 1024;

/// How the web client fetches: its limits, its trust and which addresses it may reach.
struct WebClientConfig {
  /// Longest a request may take, in seconds, from the start of its connection to its last byte.
  double timeoutSeconds = WebSettings{}.timeoutSeconds;
  /// Largest body accepted; a longer one fails the request and reading stops.
  std::int64_t maxBodyBytes = WebSettings{}.maxBodyBytes;
  /// Certificate authorities trusted besides the system's (PEM); empty for none.
  std::filesystem::path caFile;
  /// Every request fails as a network error.
  bool offline = OnlineSettings{}.offline;
  /// The one plain-http address allowed besides loopback hosts.
  std::string networkCheckUrl;
  /// Sent as the User-Agent header.
  std::string userAgent = "velmarsh/0.1";

  static WebClientConfig fromSettings(const Settings& settings);
};

/// Why `url` may not be fetched under `config`, or nullopt when it may:
/// only http and https, plain http only for loopback hosts and the network-check address.
std::optional<std::string> refuseAddress(const WebClientConfig& config, const std::string& url);

}  // namespace vm
