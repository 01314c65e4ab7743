/*
 * Checks that a marketing text is cut at commas into pieces that are kept as they came, and that
 * the first three, trimmed, make a promotion. With fewer than three pieces there is no promotion,
 * but the pieces are still returned.
 */
#include <gtest/gtest.h>

#include "online/MarketingText.h"

namespace vm {
namespace {

TEST(MarketingText, TheFirstThreePiecesTrimmedMakeThePromotion) {
  const struct {
    const char* what;
    const char* text;
    std::size_t pieces;
    std::optional<MarketingPromotion> promotion;
  } cases[] = {
      {"four pieces, the fourth ignored", "http://p/a.png,https://s/a,Alpine Valet,extra", 4,
       MarketingPromotion{"http://p/a.png", "https://s/a", "Alpine Valet"}},
      {"tabs and line breaks around the pieces", "\thttp://p/a.png\t,\r\n https://s/a ,\tAlpine Valet\r\n", 3,
       MarketingPromotion{"http://p/a.png", "https://s/a", "Alpine Valet"}},
      {"a name with inner spaces and tabs kept", "p,s, Tow \tTruck ", 3, MarketingPromotion{"p", "s", "Tow \tTruck"}},
      {"empty pieces count", ",,", 3, MarketingPromotion{"", "", ""}},
      {"two pieces", "http://p/a.png,https://s/a", 2, std::nullopt},
      {"tabs are no separator", "http://p/a.png\thttps://s/a\tAlpine", 1, std::nullopt},
      {"empty text", "", 1, std::nullopt},
  };
  for (const auto& c : cases) {
    const MarketingText parsed = parseMarketingText(c.text);
    // There is one piece more than there are commas, so ",," gives three empty pieces and an empty
    // text gives one.
    EXPECT_EQ(parsed.splitedString.size(), c.pieces) << c.what;
    EXPECT_EQ(parsed.promotion, c.promotion) << c.what;
  }
}

TEST(MarketingText, PiecesAreKeptUntrimmedInTheSplitText) {
  const MarketingText parsed = parseMarketingText(" a ,b\n");
  EXPECT_EQ(parsed.splitedString, (std::vector<std::string>{" a ", "b\n"}));
}

}  // namespace
}  // namespace vm
