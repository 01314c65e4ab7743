/*
 * Checks how Locale writes floats and short dates, how it parses dates back, and how LocalDateTime
 * counts days. A Locale is a decimal character plus a date pattern, and the one pattern steers
 * both writing and parsing.
 */
#include <gtest/gtest.h>

#include "platform/core/Locale.h"

namespace vm {
namespace {

TEST(Locale, FloatsAreWrittenInTheirShortestFormWithTheLocalesDecimalPoint) {
  const Locale dot;
  EXPECT_EQ(dot.formatFloat(25.0f), "25");
  EXPECT_EQ(dot.formatFloat(63.5f), "63.5");
  // 0.1f is stored as about 0.100000001; the expected text is the shortest that still identifies
  // that float.
  EXPECT_EQ(dot.formatFloat(0.1f), "0.1");
  EXPECT_EQ(dot.formatFloat(-2.25f), "-2.25");
  EXPECT_EQ(Locale(',', "dd.MM.yyyy").formatFloat(63.5f), "63,5");
}

TEST(Locale, ShortDatesFollowThePattern) {
  const LocalDateTime day{2026, 3, 7, 15, 4, 5};
  // The default pattern does not pad, while dd and MM pad to two digits: 3/7 here, 07.03 below.
  EXPECT_EQ(Locale().formatShortDate(day), "3/7/2026");
  EXPECT_EQ(Locale(',', "dd.MM.yyyy").formatShortDate(day), "07.03.2026");
  EXPECT_EQ(Locale('.', "yyyy-MM-dd").formatShortDate(day), "2026-03-07");
}

TEST(Locale, ParsesWhatItWritesAndRefusesWhatDoesNotFit) {
  const Locale us;
  struct Case {
    const char* text;
    std::optional<LocalDateTime> expected;
  };
  // The time is optional. With a marker, 3 PM is hour 15 and 12 AM is hour 0; without one, hours
  // run to 23. Leftover text or a day the calendar lacks gives nullopt.
  const std::vector<Case> cases = {
      {"12/23/2026", LocalDateTime{2026, 12, 23}},
      {"1/1/0001", LocalDateTime{1, 1, 1}},
      {"12/23/2026 3:04 PM", LocalDateTime{2026, 12, 23, 15, 4, 0}},
      {"12/23/2026 12:00:30 AM", LocalDateTime{2026, 12, 23, 0, 0, 30}},
      {"12/23/2026 23:59:59", LocalDateTime{2026, 12, 23, 23, 59, 59}},
      {"23.12.2026", std::nullopt},
      {"2/30/2026", std::nullopt},
      {"13/1/2026", std::nullopt},
      {"12/23/2026 25:00", std::nullopt},
      {"12/23/2026junk", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(us.parseDateTime(c.text), c.expected) << c.text;
  EXPECT_EQ(Locale(',', "dd.MM.yyyy").parseDateTime("23.12.2026"), (LocalDateTime{2026, 12, 23}));
  EXPECT_EQ(Locale(',', "dd.MM.yyyy").parseDateTime("12/23/2026"), std::nullopt);
}

TEST(Clock, DaysAreCountedFromTheFirstOfJanuaryOfYearOne) {
  EXPECT_EQ(LocalDateTime{}.daysSinceEpochStart(), 0.0);
  EXPECT_EQ((LocalDateTime{1, 1, 2}.daysSinceEpochStart()), 1.0);
  EXPECT_EQ((LocalDateTime{2, 1, 1}.daysSinceEpochStart()), 365.0);
  // 2026-12-23 is day 739972 of the proleptic Gregorian calendar counted from 0001-01-01 as day 0.
  EXPECT_EQ((LocalDateTime{2026, 12, 23}.daysSinceEpochStart()), 739972.0);
  // Noon adds 12 / 24 = 0.5 to the whole days.
  EXPECT_EQ((LocalDateTime{2026, 12, 23, 12, 0, 0}.daysSinceEpochStart()), 739972.5);
}

}  // namespace
}  // namespace vm
