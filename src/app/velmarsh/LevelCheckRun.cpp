#include "app/velmarsh/LevelCheckRun.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "scenes/LevelCheck.h"

namespace vm {

int runLevelCheck(const std::filesystem::path& assets, std::ostream& out) {
  std::vector<LevelCheckReport> reports;
  try {
    reports = checkLevelFiles(assets);
  } catch (const LevelDataError& ex) {
    out << nlohmann::json{{"passed", false}, {"failures", {ex.what()}}}.dump() << '\n';
    return 1;
  }
  int passed = 0;
  for (const LevelCheckReport& report : reports) {
    nlohmann::ordered_json line = {{"file", report.file}, {"mode", report.mode}, {"level", report.level},
                           {"passed", report.passed()}};
    nlohmann::ordered_json checks = nlohmann::ordered_json::object(), failures = nlohmann::ordered_json::array();
    for (const LevelCheckItem& item : report.items) {
      if (item.passed)
        checks[item.check] = item.detail;
      else
        failures.push_back(item.detail);
    }
    line["checks"] = checks;
    line["failures"] = failures;
    out << line.dump() << '\n';
    passed += report.passed() ? 1 : 0;
  }
  out << nlohmann::json{{"levels", reports.size()}, {"passed", passed}}.dump() << '\n';
  return passed == static_cast<int>(reports.size()) ? 0 : 1;
}

}  // namespace vm
