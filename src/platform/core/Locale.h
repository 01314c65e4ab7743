#pragma once

#include <optional>
#include <string>

#include "platform/core/Clock.h"

namespace vm {

/// How numbers and dates are written as text on this device.
class Locale {
 public:
  /// `shortDate` is a pattern of M, MM, d, dd, yyyy and literal separators, e.g. "M/d/yyyy".
  Locale() : Locale('.', "M/d/yyyy") {}
  Locale(char decimalPoint, std::string shortDate);

  char decimalPoint() const { return decimalPoint_; }
  const std::string& shortDatePattern() const { return shortDate_; }

  /// Shortest text that reads back as the same float ("25", "63.5", "0.1").
  std::string formatFloat(float value) const;
  /// The date part in the short date pattern ("12/23/2026").
  std::string formatShortDate(const LocalDateTime& when) const;
  /// A date in the short date pattern, optionally followed by a time "H:mm" or
  /// "H:mm:ss" (with " AM"/" PM" allowed); nullopt when the text does not fit.
  std::optional<LocalDateTime> parseDateTime(const std::string& text) const;

 private:
  char decimalPoint_;
  std::string shortDate_;
};

}  // namespace vm
