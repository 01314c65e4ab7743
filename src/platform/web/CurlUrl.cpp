/*
 * Parses and resolves addresses with curl's URL API. Both entry points load the text into a handle
 * that frees itself, then read the parts back through partOf; an address curl refuses gives
 * nullopt.
 */
#include <curl/curl.h>

#include <cctype>
#include <memory>

#include "platform/web/UrlParser.h"

namespace vm {
namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::optional<std::string> partOf(const UrlHandle& handle, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(handle.get(), which, &text, 0) != CURLUE_OK) return std::nullopt;
  // Curl allocated the text, so it is copied before curl_free releases it.
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

std::optional<ParsedUrl> parseUrl(const std::string& url) {
  UrlHandle handle(curl_url(), &curl_url_cleanup);
  // The flag accepts schemes curl cannot transfer, so callers still get to see which scheme was
  // given.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  auto scheme = partOf(handle, CURLUPART_SCHEME);
  auto host = partOf(handle, CURLUPART_HOST);
  auto whole = partOf(handle, CURLUPART_URL);
  if (!scheme || !whole) return std::nullopt;
  // A missing host becomes an empty string rather than a failure.
  std::string lowerHost = host.value_or("");
  for (char& c : lowerHost) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ParsedUrl{*scheme, lowerHost, *whole};
}

std::optional<std::string> resolveUrl(const std::string& base, const std::string& href) {
  UrlHandle url(curl_url(), &curl_url_cleanup);
  // Setting a URL on a handle that already holds one resolves it against the first, so the base
  // must go in first: base path /a/b with "c" gives /a/c.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, href.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  return partOf(url, CURLUPART_URL);
}

}  // namespace vm
