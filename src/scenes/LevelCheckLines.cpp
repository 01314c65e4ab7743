#include "scenes/LevelCheckLines.h"

#include <nlohmann/json.hpp>

namespace vm {
namespace {

std::string dumpLine(const nlohmann::ordered_json& line) {
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string levelCheckLine(const LevelCheckReport& report) {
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
  return dumpLine(line);
}

std::string levelCheckFailureLine(const std::string& failure) {
  return dumpLine(nlohmann::ordered_json{{"passed", false}, {"failures", {failure}}});
}

}  // namespace vm
