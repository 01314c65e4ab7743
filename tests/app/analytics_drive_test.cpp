#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

TEST(AnalyticsDrive, TheFirstStartReportOnAnEmptyStoreSendsExactlyTheInstallDayFigures) {
  test::TempDir dir;
  const std::string script = R"({"op":"load","scene":"AnalyticsTest"})"
                             "\n"
                             R"({"op":"step","frames":1})"
                             "\n"
                             R"({"op":"set","component":"AnalyticsManager","field":"IsFirebaseInitied","value":true})"
                             "\n"
                             R"({"op":"step","frames":1})"
                             "\n"
                             R"({"op":"events"})"
                             "\n"
                             R"({"op":"call","component":"AnalyticsManager","method":"DoAfterFirebaseInit"})"
                             "\n"
                             R"({"op":"events"})"
                             "\n"
                             R"({"op":"prefs.get","key":"LastPlayed","kind":"string"})"
                             "\n";
  const auto result =
      test::runProgram(test::velmarshBinary(),
                       {"--headless", "--drive", "--scene", "Loading", "--prefs", (dir / "prefs.sqlite3").string(),
                        "--set", "analytics.events_file=" + (dir / "events.jsonl").string()},
                       script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::vector<json> r;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) r.push_back(json::parse(line));
  ASSERT_EQ(r.size(), 8u);
  EXPECT_TRUE(r[4]["events"].empty()) << "nothing was queued before readiness";

  using namespace std::chrono;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                            day{static_cast<unsigned>(local.tm_mday)}};
  const auto sinceYearOne = (sys_days{date} - sys_days{year{1} / January / 1}).count();
  const json expected = json::parse(R"([
    {"name":"app_open","params":[]},
    {"property":"session_count","value":"1"},
    {"name":"install_day","params":[["count","1"],["day_count","1"]]},
    {"property":"days_since_lastplay","value":")" +
                                    std::to_string(sinceYearOne) + R"("}
  ])");
  EXPECT_EQ(r[6]["events"], expected);
  EXPECT_EQ(r[7]["value"], std::to_string(static_cast<unsigned>(date.month())) + "/" +
                               std::to_string(static_cast<unsigned>(date.day())) + "/" +
                               std::to_string(static_cast<int>(date.year())));
}

}  // namespace
}  // namespace vm
