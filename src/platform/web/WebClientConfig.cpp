/*
 * Builds the web client's configuration from the settings and decides which addresses it may
 * fetch. The decision rests on the parsed address, not on its raw text, so spelling differences
 * such as an upper-case host do not change it. An https address with a host passes, while plain
 * http has to name a loopback host or equal the network-check address.
 */
#include "platform/web/WebClientConfig.h"

#include "platform/settings/Settings.h"
#include "platform/web/UrlParser.h"

namespace vm {
namespace {

bool isLoopbackV4(const std::string& host) {
  // Four decimal octets, the first 127.
  int octets = 0;
  std::size_t pos = 0;
  int first = -1;
  // The bound includes host.size() so that an empty host or a trailing dot yields an empty piece,
  // which is refused.
  while (pos <= host.size()) {
    const std::size_t dot = host.find('.', pos);
    const std::string piece = host.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
    // At most three digits reach std::stoi, so it can neither throw nor overflow.
    if (piece.empty() || piece.size() > 3 || piece.find_first_not_of("0123456789") != std::string::npos) return false;
    const int value = std::stoi(piece);
    if (value > 255) return false;
    if (octets == 0) first = value;
    ++octets;
    if (dot == std::string::npos) break;
    pos = dot + 1;
  }
  return octets == 4 && first == 127;
}

bool isLoopbackHost(const std::string& host) { return host == "localhost" || host == "[::1]" || isLoopbackV4(host); }

}  // namespace

WebClientConfig WebClientConfig::fromSettings(const Settings& settings) {
  WebClientConfig config;
  config.timeoutSeconds = settings.web.timeoutSeconds;
  config.maxBodyBytes = settings.web.maxBodyBytes;
  config.caFile = settings.online.caFile;
  config.offline = settings.online.offline;
  config.networkCheckUrl = settings.online.networkCheckUrl;
  return config;
}

std::optional<std::string> refuseAddress(const WebClientConfig& config, const std::string& url) {
  const std::optional<ParsedUrl> parsed = parseUrl(url);
  if (!parsed) return "'" + url + "' is not a web address";
  if (parsed->scheme == "https" && !parsed->host.empty()) return std::nullopt;
  if (parsed->scheme != "http") return "only http and https addresses are fetched, not '" + url + "'";
  if (isLoopbackHost(parsed->host)) return std::nullopt;
  if (!config.networkCheckUrl.empty()) {
    // Both sides are compared as the parser writes them back; a check address that does not parse
    // allows nothing.
    const std::optional<ParsedUrl> check = parseUrl(config.networkCheckUrl);
    if (check && check->normalised == parsed->normalised) return std::nullopt;
  }
  return "plain http is only used for loopback hosts and the network check; '" + url + "' needs https";
}

}  // namespace vm
