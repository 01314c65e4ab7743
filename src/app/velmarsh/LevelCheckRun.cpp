#include "app/velmarsh/LevelCheckRun.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <ostream>

#include "driver/LevelMeasures.h"
#include "driver/LevelRun.h"
#include "platform/program/Program.h"
#include "scenes/LevelCheck.h"
#include "scenes/LevelCheckLines.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"

namespace vm {

namespace {

/// `v` to `per` parts of one (100: hundredths), as JSON shows it best.
double rounded(double v, double per = 100) { return std::round(v * per) / per; }

/// The level opened in a fresh game of its own and measured; nullopt when its play scene does not open.
std::optional<LevelMeasures> measured(const std::filesystem::path& assets, int mode, int level) {
  EngineConfig config;
  config.assetsDir = assets;
  Program engine(std::move(config));
  registerGameScenes(engine);
  enterLevel(engine, mode, 1, level);
  if (!openPlayArea(engine)) return std::nullopt;
  return measureLevel(engine);
}

nlohmann::ordered_json difficultyOf(const LevelMeasures& m) {
  return {{"score", rounded(m.score, 1000)},           {"planned", m.planned},
          {"route_m", rounded(m.routeMetres, 10)},     {"direction_changes", m.directionChanges},
          {"narrowest_m", rounded(m.narrowestMetres)}, {"bay_m", rounded(m.bayMetres)},
          {"traffic_crossings", m.trafficCrossings},   {"floors_climbed", m.floorsClimbed}};
}

/// One level's line: the check's, with the level's difficulty when it was measured.
nlohmann::ordered_json lineOf(const LevelCheckReport& report, const std::optional<LevelMeasures>& measures) {
  nlohmann::ordered_json line = levelCheckJson(report);
  if (measures) line["difficulty"] = difficultyOf(*measures);
  return line;
}

}  // namespace

int runLevelCheck(const std::filesystem::path& assets, std::ostream& out, const std::filesystem::path& jsonFile) {
  std::vector<LevelCheckReport> reports;
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  std::vector<std::vector<double>> scores(kModes);
  try {
    reports = checkLevelFiles(assets, [&](const LevelCheckReport& report) {
      // Only a level that passed is played: a refused one may not open at all.
      std::optional<LevelMeasures> measures;
      if (report.passed()) measures = measured(assets, report.mode, report.level);
      if (measures && report.mode >= 1 && report.mode <= kModes)
        scores[static_cast<std::size_t>(report.mode - 1)].push_back(measures->score);
      levels.push_back(lineOf(report, measures));
      out << jsonLine(levels.back()) << std::endl;  // at once: a reader sees each level as it is checked
    });
  } catch (const LevelDataError& ex) {
    out << levelCheckFailureLine(ex.what()) << '\n';
    return 1;
  }
  int passed = 0;
  for (const LevelCheckReport& report : reports) passed += report.passed() ? 1 : 0;
  // How well each mode's scores follow its level order.
  nlohmann::ordered_json curve = nlohmann::ordered_json::object();
  for (int mode = 1; mode <= kModes; ++mode) {
    const std::vector<double>& s = scores[static_cast<std::size_t>(mode - 1)];
    std::vector<double> order(s.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<double>(i + 1);
    curve[std::to_string(mode)] = rounded(rankCorrelation(order, s), 1000);
  }
  const nlohmann::ordered_json summary = {{"levels", reports.size()}, {"passed", passed}, {"rank_correlation", curve}};
  out << summary.dump() << '\n';
  if (!jsonFile.empty()) {
    std::ofstream file(jsonFile);
    file << jsonLine(nlohmann::ordered_json{{"levels", levels}, {"summary", summary}}, 2) << '\n';
    if (!file) {
      out << levelCheckFailureLine("cannot write " + jsonFile.string()) << '\n';
      return 1;
    }
  }
  return passed == static_cast<int>(reports.size()) ? 0 : 1;
}

}  // namespace vm
