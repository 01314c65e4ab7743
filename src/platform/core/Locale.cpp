/*
 * Converts floats and dates to text and reads dates back, driven by the decimal point and the
 * short date pattern. Formatting and parsing both walk the pattern in runs of one repeated letter:
 * M, d and y stand for fields, and any other character is literal. Parsing checks the date before
 * it looks for a time of day, and text left over at the end makes it fail.
 */
#include "platform/core/Locale.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "platform/core/FloatChars.h"

namespace vm {

Locale::Locale(char decimalPoint, std::string shortDate)
    : decimalPoint_(decimalPoint), shortDate_(std::move(shortDate)) {}

std::string Locale::formatFloat(float value) const {
  char buffer[64];
  auto [end, ec] = floatToChars(buffer, buffer + sizeof buffer, value);
  // A failed conversion gives an empty string rather than a half-filled buffer.
  std::string text(buffer, ec == std::errc{} ? end : buffer);
  for (char& c : text)
    if (c == '.') c = decimalPoint_;
  return text;
}

std::string Locale::formatShortDate(const LocalDateTime& when) const {
  std::string out;
  for (std::size_t i = 0; i < shortDate_.size();) {
    const char c = shortDate_[i];
    // Length of the run of equal letters: "M/d/yyyy" splits into runs of 1, 1, 1, 1 and 4. For
    // month and day, a run of two or more pads to two digits, so May is "5" under M and "05" under
    // MM.
    std::size_t run = 1;
    while (i + run < shortDate_.size() && shortDate_[i + run] == c) ++run;
    char field[16];
    if (c == 'M')
      std::snprintf(field, sizeof field, run >= 2 ? "%02d" : "%d", when.month);
    else if (c == 'd')
      std::snprintf(field, sizeof field, run >= 2 ? "%02d" : "%d", when.day);
    else if (c == 'y')
      std::snprintf(field, sizeof field, "%04d", when.year);
    else {
      out.append(run, c);
      i += run;
      continue;
    }
    out += field;
    i += run;
  }
  return out;
}

namespace {

// Reads 1..maxDigits decimal digits at `pos`; advances it.
std::optional<int> readNumber(const std::string& text, std::size_t& pos, std::size_t maxDigits) {
  std::size_t n = 0;
  int value = 0;
  while (pos + n < text.size() && n < maxDigits && text[pos + n] >= '0' && text[pos + n] <= '9') {
    value = value * 10 + (text[pos + n] - '0');
    ++n;
  }
  // At least one digit is required; on failure pos stays where it was.
  if (n == 0) return std::nullopt;
  pos += n;
  return value;
}

bool validDate(int y, int m, int d) {
  using namespace std::chrono;
  if (y < 1 || y > 9999) return false;
  // The calendar check refuses days a month does not have, such as 2/30, and 2/29 outside leap
  // years.
  return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

}  // namespace

std::optional<LocalDateTime> Locale::parseDateTime(const std::string& text) const {
  LocalDateTime when;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < shortDate_.size();) {
    const char c = shortDate_[i];
    std::size_t run = 1;
    while (i + run < shortDate_.size() && shortDate_[i + run] == c) ++run;
    i += run;
    if (c == 'M' || c == 'd' || c == 'y') {
      // The digit limit depends on the letter, not on the run length, so "1/5/2026" and
      // "01/05/2026" both fit "M/d/yyyy".
      auto v = readNumber(text, pos, c == 'y' ? 4 : 2);
      if (!v) return std::nullopt;
      (c == 'M' ? when.month : c == 'd' ? when.day : when.year) = *v;
    } else {
      for (std::size_t k = 0; k < run; ++k, ++pos)
        if (pos >= text.size() || text[pos] != c) return std::nullopt;
    }
  }
  if (!validDate(when.year, when.month, when.day)) return std::nullopt;
  if (pos == text.size()) return when;

  // An optional time of day after one blank.
  if (text[pos] != ' ') return std::nullopt;
  ++pos;
  auto h = readNumber(text, pos, 2);
  if (!h || pos >= text.size() || text[pos] != ':') return std::nullopt;
  ++pos;
  auto m = readNumber(text, pos, 2);
  if (!m) return std::nullopt;
  int s = 0;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    auto sec = readNumber(text, pos, 2);
    if (!sec) return std::nullopt;
    s = *sec;
  }
  int hour = *h;
  const std::string rest = text.substr(pos);
  if (rest == " AM" || rest == " PM") {
    if (hour < 1 || hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM gives
    // 12 and 3 PM gives 15.
    hour = hour % 12 + (rest == " PM" ? 12 : 0);
  } else if (!rest.empty()) {
    return std::nullopt;
  }
  if (hour > 23 || *m > 59 || s > 59) return std::nullopt;
  when.hour = hour;
  when.minute = *m;
  when.second = s;
  return when;
}

}  // namespace vm
