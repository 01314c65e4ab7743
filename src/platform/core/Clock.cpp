/*
 * Converts calendar dates to a day count and reads the system's local time.
 */
#include "platform/core/Clock.h"

#include <ctime>

namespace vm {

double LocalDateTime::daysSinceEpochStart() const {
  using namespace std::chrono;
  const sys_days day0 = year_month_day{std::chrono::year{1}, January, std::chrono::day{1}};
  const sys_days today = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  const double whole = static_cast<double>((today - day0).count());
  // Noon on 2 January of year 1 gives 1 + 43200 / 86400 = 1.5.
  return whole + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

LocalDateTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace vm
