#include "app/velmarsh/LevelCheckRun.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "scenes/LevelCheck.h"
#include "scenes/LevelCheckLines.h"

namespace vm {

int runLevelCheck(const std::filesystem::path& assets, std::ostream& out) {
  std::vector<LevelCheckReport> reports;
  try {
    reports =
        checkLevelFiles(assets, [&out](const LevelCheckReport& report) { out << levelCheckLine(report) << std::endl; });
  } catch (const LevelDataError& ex) {
    out << levelCheckFailureLine(ex.what()) << '\n';
    return 1;
  }
  int passed = 0;
  for (const LevelCheckReport& report : reports) passed += report.passed() ? 1 : 0;
  out << nlohmann::json{{"levels", reports.size()}, {"passed", passed}}.dump() << '\n';
  return passed == static_cast<int>(reports.size()) ? 0 : 1;
}

}  // namespace vm
