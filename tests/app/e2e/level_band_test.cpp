#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "state/LevelTable.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

constexpr std::uint64_t kSeeds[] = {1, 2, 3, 4, 5};
/// Three stars ask for a clean drive from a person, and two stay within reach.
constexpr double kBandLow = 0.55;
constexpr double kBandHigh = 0.75;
/// A level the driver does not win counts as far out of the band.
constexpr double kNotWon = 99;

/// One campaign on `seed`, on a saved state of its own, as its JSON lines.
std::vector<json> campaign(std::uint64_t seed) {
  test::TempDir dir;
  const test::ProgramResult run = test::runProgram(
      test::velmarshBinary(), {"--headless", "--campaign", "--seed", std::to_string(seed), "--prefs",
                               (dir / "prefs.sqlite3").string(), "--set", "storage.data_dir=" + dir.path().string()});
  std::vector<json> lines;
  std::istringstream out(run.out);
  for (std::string text; std::getline(out, text);) lines.push_back(json::parse(text));
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kModes * kLevelsPerMode)) << "seed " << seed << ":\n" << run.err;
  return lines;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Five seeds vary the traffic; the campaigns run side by side, one process each.
TEST(LevelBand, EveryLevelsMedianTimeOverItsTargetTimeOverFiveSeedsLiesInTheBand) {
  std::vector<std::future<std::vector<json>>> runs;
  for (std::uint64_t seed : kSeeds) runs.push_back(std::async(std::launch::async, campaign, seed));
  std::map<std::pair<int, int>, std::vector<double>> shares;
  for (auto& run : runs)
    for (const json& line : run.get()) {
      const int mode = line["mode"], level = line["level"];
      const double target = levelParameters(mode, level)->targetTime;
      shares[{mode, level}].push_back(line["result"] == "win" ? line["time"].get<double>() / target : kNotWon);
    }

  std::string outOfBand;
  for (const auto& [slot, levelShares] : shares) {
    const double middle = median(levelShares);
    if (middle >= kBandLow && middle <= kBandHigh) continue;
    const auto [low, high] = std::minmax_element(levelShares.begin(), levelShares.end());
    char text[96];
    std::snprintf(text, sizeof text, " %d-%d %.2f (%.2f..%.2f)", slot.first, slot.second, middle, *low, *high);
    outOfBand += text;
  }
  EXPECT_EQ(shares.size(), static_cast<std::size_t>(kModes * kLevelsPerMode));
  EXPECT_TRUE(outOfBand.empty()) << "median time over target (least..most over the seeds) out of " << kBandLow << ".."
                                 << kBandHigh << ":" << outOfBand;
}

}  // namespace
}  // namespace vm
