/*
 * Cuts the marketing sheet's text at its commas and, when at least three pieces come out, offers
 * the first three, trimmed, as the promotion.
 */
#include "online/MarketingText.h"

namespace vm {

namespace {

std::string trimmed(std::string_view piece) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const auto first = piece.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = piece.find_last_not_of(kSpace);
  return std::string(piece.substr(first, last - first + 1));
}

}  // namespace

MarketingText parseMarketingText(std::string_view text) {
  MarketingText result;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = text.find(',', begin);
    // The piece after the last comma is stored before the loop ends: "a,,b" gives "a", "" and "b",
    // and an empty text gives one empty piece.
    result.splitedString.emplace_back(text.substr(begin, comma == std::string_view::npos ? text.npos : comma - begin));
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  if (result.splitedString.size() >= 3)
    result.promotion = MarketingPromotion{trimmed(result.splitedString[0]), trimmed(result.splitedString[1]),
                                          trimmed(result.splitedString[2])};
  return result;
}

}  // namespace vm
