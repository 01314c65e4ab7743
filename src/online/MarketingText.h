#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

/// The promoted game of the marketing sheet.
struct MarketingPromotion {
  /// Link of the promoted game's picture (first piece).
  std::string texturelinkURL;
  /// Store link of the promoted game (second piece).
  std::string applinkURL;
  /// Name of the promoted game (third piece).
  std::string marketingAppName;
  bool operator==(const MarketingPromotion&) const = default;
};

/// The marketing sheet's text split for the poster.
struct MarketingText {
  /// The whole text split at every comma; empty pieces count.
  std::vector<std::string> splitedString;
  /// The first three pieces without surrounding white space; none when there are fewer than three.
  std::optional<MarketingPromotion> promotion;
};

/// Splits the sheet text at its commas (no other separator) and trims spaces,
/// tabs and line breaks around the first three pieces; later pieces are ignored.
MarketingText parseMarketingText(std::string_view text);

}  // namespace vm
