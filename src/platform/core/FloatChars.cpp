/*
 * Converts floating-point numbers to and from text with the interface of std::to_chars and
 * std::from_chars. The public functions use the standard library where it has these forms and the
 * fallback otherwise; the fallback is compiled in both cases. Its writer searches for the shortest
 * digits, lays them out as fixed and scientific and copies out the shorter text. Its reader lets
 * strtof or strtod parse a bounded copy, after refusing beginnings that std::from_chars would not
 * take. The fallback relies on a C numeric locale whose decimal point is '.'.
 */
#include "platform/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vm {

// libstdc++ announces the floating-point forms; libc++ of the browser build does not have them.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define VM_STD_FLOAT_CHARS 1
#else
#define VM_STD_FLOAT_CHARS 0
#endif

namespace fallback {
namespace {

std::to_chars_result copyOut(char* first, char* last, const std::string& text) {
  // Text that does not fit is not written in part. On success no terminating zero is added, so the
  // caller must use the returned pointer as the end.
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc{}};
}

template <typename T>
T readBack(const char* text) {
  // The text is read in the type being written: "1e-01" gives back 0.1f as a float, but as a
  // double it would differ from the widened 0.1f and force needless digits.
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

/// The fewest significant digits that read back to `value` (positive, finite),
/// and the decimal exponent of the first of them.
template <typename T>
void shortestDigits(T value, std::string& digits, int& exponent) {
  // 9 and 17 significant digits are enough to tell any two floats or doubles apart, so the search
  // ends with an exact match.
  constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
  char buffer[64];
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    // %e puts one digit before the point, so precision - 1 gives `precision` digits in all. 1234.5
    // first matches at five, as "1.2345e+03", which yields digits "12345" and exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    if (readBack<T>(buffer) == value || precision == kMaxDigits) break;
  }
  const char* e = std::strchr(buffer, 'e');
  exponent = std::atoi(e + 1);
  digits.clear();
  for (const char* c = buffer; c != e; ++c)
    if (*c != '.') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

/// Like std::to_chars without a format: fixed or scientific, whichever is shorter (fixed on a tie).
template <typename T>
std::to_chars_result toChars(char* first, char* last, T value) {
  if (std::isnan(value)) return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
  // signbit also sees the sign of negative zero, which `value < 0` would miss, so -0.0 is written
  // as "-0".
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return copyOut(first, last, sign + "inf");
  // Zero must leave here, because shortestDigits expects a positive value.
  if (value == 0) return copyOut(first, last, sign + "0");
  std::string digits;
  int exponent = 0;
  shortestDigits(std::fabs(value), digits, exponent);
  const int count = static_cast<int>(digits.size());

  std::string fixed;
  if (exponent < 0) {
    // 0.00123 has digits "123" and exponent -3, so two zeros go between the point and the digits.
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (count <= exponent + 1) {
    // A whole number is written with its exact digits, not the shortest ones padded with zeros.
    char whole[400];
    // The largest double has 309 digits before the point, so the buffer holds any finite value.
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = whole;
  } else {
    // The point goes after exponent + 1 digits: "12345" with exponent 3 becomes "1234.5".
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  char power[16];
  // The exponent has a sign and at least two digits, as std::to_chars writes it; its length counts
  // in the comparison below.
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  const std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
  // 100000 becomes "1e+05", five characters against six, while 10000 stays fixed because "1e+04"
  // is just as long.
  return copyOut(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

/// Where strtod must stop reading: std::from_chars reads no hexadecimal, so "0x10" is the number 0.
const char* decimalEnd(const char* first, const char* last) {
  const char* c = first != last && *first == '-' ? first + 1 : first;
  // The end falls just after the zero, so "-0x10" is parsed as "-0" and reading stops at the 'x'.
  if (last - c >= 2 && c[0] == '0' && (c[1] == 'x' || c[1] == 'X')) return c + 1;
  return last;
}

// Looks only at the first character after an optional minus. The letters let "inf" and "nan"
// through; whether the rest is a number is left to strtod.
bool startsLikeNumber(const char* first, const char* last) {
  if (first == last) return false;
  const char* c = *first == '-' ? first + 1 : first;
  if (c == last) return false;
  // strtod also takes leading space and '+'; std::from_chars takes neither.
  return std::isdigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == 'i' || *c == 'I' || *c == 'n' || *c == 'N';
}

template <typename T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
  if (!startsLikeNumber(first, last)) return {first, std::errc::invalid_argument};
  const std::string text(first, decimalEnd(first, last));  // strtod needs the end marked
  char* end = nullptr;
  // strtod sets errno on failure but does not clear it on success, so an old ERANGE would be taken
  // for this call's.
  errno = 0;
  // Floats go through strtof so that they are rounded once and checked against their own range:
  // "1e39" is out of range for a float but not for a double.
  const T parsed = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                            : static_cast<T>(std::strtod(text.c_str(), &end));
  // Nothing was parsed, as with a lone "." that passed the first check.
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // `end` points into the copy, so its offset is carried over to the caller's own range.
  const char* stop = first + (end - text.c_str());
  // `value` keeps its old content on an error, while the returned pointer is already past the
  // number.
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

}  // namespace

std::to_chars_result floatToChars(char* first, char* last, double value) { return toChars(first, last, value); }
// The float overload must not widen to double first: 0.1f would then come out as
// 0.10000000149011612 instead of 0.1.
std::to_chars_result floatToChars(char* first, char* last, float value) { return toChars(first, last, value); }
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return fromChars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return fromChars(first, last, value);
}

}  // namespace fallback

#if VM_STD_FLOAT_CHARS
std::to_chars_result floatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result floatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
#else
// These keep the signatures of the branch above, so callers need not know which one was compiled.
std::to_chars_result floatToChars(char* first, char* last, double value) {
  return fallback::floatToChars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, float value) {
  return fallback::floatToChars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
  return fallback::floatFromChars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
  return fallback::floatFromChars(first, last, value);
}
#endif

}  // namespace vm
