// Addresses in the browser are taken apart by the page's own URL parser.
#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/web/UrlParser.h"

namespace vm {
namespace {

// [scheme, host, whole address] as JSON, or null when `url` (against `base`, when not empty) is no address.
// The page's JavaScript: clang-format takes it for C++ and breaks it ("= >").
// clang-format off
EM_JS(char*, parseInPage, (const char* urlText, const char* baseText), {
  try {
    const base = UTF8ToString(baseText);
    const url = base ? new URL(UTF8ToString(urlText), base) : new URL(UTF8ToString(urlText));
    return allocateUTF8(JSON.stringify([url.protocol.slice(0, -1), url.hostname, url.href]));
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::optional<ParsedUrl> parseWith(const std::string& url, const std::string& base) {
  char* text = parseInPage(url.c_str(), base.c_str());
  if (!text) return std::nullopt;
  const nlohmann::json parts = nlohmann::json::parse(text);
  std::free(text);
  ParsedUrl parsed{parts[0], parts[1], parts[2]};
  for (char& c : parsed.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return parsed;
}

}  // namespace

std::optional<ParsedUrl> parseUrl(const std::string& url) { return parseWith(url, ""); }

std::optional<std::string> resolveUrl(const std::string& base, const std::string& href) {
  auto parsed = parseWith(href, base);
  if (!parsed) return std::nullopt;
  return parsed->normalised;
}

}  // namespace vm
