#pragma once

#include <optional>
#include <string>

namespace vm {

/// An address taken apart: natively by libcurl's URL parser, in the browser by
/// the page's own URL parser. Internal to the web layer.
struct ParsedUrl {
  std::string scheme;
  /// Lower case; empty when the address has none.
  std::string host;
  /// The whole address as the parser writes it back, so that two spellings of one address compare equal.
  std::string normalised;
};

/// `url` taken apart (any scheme), or nullopt when it is not an absolute address.
std::optional<ParsedUrl> parseUrl(const std::string& url);

/// `href` made absolute against `base` (an absolute href stays as it is), or nullopt when either is unusable.
std::optional<std::string> resolveUrl(const std::string& base, const std::string& href);

}  // namespace vm
