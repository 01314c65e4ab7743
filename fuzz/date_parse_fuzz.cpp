// libFuzzer target: saved dates are read back by the short date parser. Any text
// under any pattern is parsed or refused, never a crash; under the shipped
// patterns a parsed date writes back as text that parses to the same date.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Locale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kPatterns[] = {"M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yyyy"};
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks a shipped pattern, or (past them) makes the input's first line the pattern.
  const std::size_t choice = data[0] % 5;
  std::string pattern;
  std::string text = input;
  if (choice < 4) {
    pattern = kPatterns[choice];
  } else {
    const std::size_t end = input.find('\n');
    pattern = input.substr(0, end);
    text = end == std::string::npos ? "" : input.substr(end + 1);
    if (pattern.empty()) return 0;
  }
  const vm::Locale locale('.', pattern);
  const auto when = locale.parseDateTime(text);
  if (when && choice < 4) {
    const auto again = locale.parseDateTime(locale.formatShortDate(*when));
    if (!again || again->year != when->year || again->month != when->month || again->day != when->day) __builtin_trap();
  }
  return 0;
}
