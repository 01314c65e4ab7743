// Feeds arbitrary marketing sheet text to the parser: it must never crash, and
// its pieces must always join back into the text it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/MarketingText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vm::MarketingText parsed = vm::parseMarketingText(text);
  std::string joined;
  for (std::size_t i = 0; i < parsed.splitedString.size(); ++i) joined += (i ? "," : "") + parsed.splitedString[i];
  if (joined != text) std::abort();
  if (parsed.promotion.has_value() != (parsed.splitedString.size() >= 3)) std::abort();
  return 0;
}
