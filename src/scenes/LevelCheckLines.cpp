/*
 * Turns check reports into JSON text whose keys keep the order they were added in. A failure that
 * belongs to no report gets the same "passed" and "failures" keys.
 */
#include "scenes/LevelCheckLines.h"

namespace vm {

// Invalid UTF-8 is replaced, as the library's default handler would throw on it.
std::string jsonLine(const nlohmann::ordered_json& line, int indent) {
  return line.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json levelCheckJson(const LevelCheckReport& report) {
  nlohmann::ordered_json line = {
      {"file", report.file}, {"mode", report.mode}, {"level", report.level}, {"passed", report.passed()}};
  // Passes are keyed by check name, so a repeated name keeps its last detail; the failure list
  // keeps each one.
  nlohmann::ordered_json checks = nlohmann::ordered_json::object(), failures = nlohmann::ordered_json::array();
  for (const LevelCheckItem& item : report.items) {
    if (item.passed)
      checks[item.check] = item.detail;
    else
      failures.push_back(item.detail);
  }
  line["checks"] = checks;
  line["failures"] = failures;
  return line;
}

std::string levelCheckLine(const LevelCheckReport& report) { return jsonLine(levelCheckJson(report)); }

std::string levelCheckFailureLine(const std::string& failure) {
  return jsonLine(nlohmann::ordered_json{{"passed", false}, {"failures", {failure}}});
}

}  // namespace vm
