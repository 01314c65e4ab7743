#include "app/velmarsh/LevelCheckRun.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "scenes/LevelCheck.h"

namespace vm {

namespace {

/// One level's line; sent at once, so that a reader sees each level as it is checked.
void printReport(const LevelCheckReport& report, std::ostream& out) {
  nlohmann::ordered_json line = {
      {"file", report.file}, {"mode", report.mode}, {"level", report.level}, {"passed", report.passed()}};
  nlohmann::ordered_json checks = nlohmann::ordered_json::object(), failures = nlohmann::ordered_json::array();
  for (const LevelCheckItem& item : report.items) {
    if (item.passed)
      checks[item.check] = item.detail;
    else
      failures.push_back(item.detail);
  }
  line["checks"] = checks;
  line["failures"] = failures;
  out << line.dump() << std::endl;
}

}  // namespace

int runLevelCheck(const std::filesystem::path& assets, std::ostream& out) {
  std::vector<LevelCheckReport> reports;
  try {
    reports = checkLevelFiles(assets, [&out](const LevelCheckReport& report) { printReport(report, out); });
  } catch (const LevelDataError& ex) {
    out << nlohmann::json{{"passed", false}, {"failures", {ex.what()}}}.dump() << '\n';
    return 1;
  }
  int passed = 0;
  for (const LevelCheckReport& report : reports) passed += report.passed() ? 1 : 0;
  out << nlohmann::json{{"levels", reports.size()}, {"passed", passed}}.dump() << '\n';
  return passed == static_cast<int>(reports.size()) ? 0 : 1;
}

}  // namespace vm
