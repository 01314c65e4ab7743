/*
 * Tests the level measures in three steps: rank correlation on small lists, the difficulty score
 * on measures filled in by hand, and measureLevel on real levels opened in an engine. Only the
 * last step needs the game scenes.
 */
#include <gtest/gtest.h>

#include "driver/LevelMeasures.h"
#include "driver/LevelRun.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"

namespace vm {
namespace {

struct RankCase {
  const char* name;
  std::vector<double> x, y;
  double expected;
};

TEST(RankCorrelation, FollowsTheOrderOfTheValuesNotTheirSize) {
  // With one pair swapped the squared rank differences sum to 2, giving 1 - 6 * 2 / (5 * 24) =
  // 0.9. With ties, 1, 2, 2, 3 rank as 1, 2.5, 2.5, 4, giving 4.5 / sqrt(5 * 4.5) = 0.9487.
  const RankCase cases[] = {
      {"same order, any spacing", {1, 2, 3, 4}, {0.1, 5, 5.5, 90}, 1},
      {"reversed", {1, 2, 3, 4}, {4, 3, 2, 1}, -1},
      {"one pair swapped", {1, 2, 3, 4, 5}, {1, 3, 2, 4, 5}, 0.9},
      {"ties take their mean rank", {1, 2, 3, 4}, {1, 2, 2, 3}, 0.9486832980505138},
      {"no spread", {1, 2, 3}, {7, 7, 7}, 0},
      {"a single pair", {1}, {2}, 0},
  };
  for (const RankCase& c : cases) EXPECT_NEAR(rankCorrelation(c.x, c.y), c.expected, 1e-9) << c.name;
}

TEST(DifficultyScore, RisesWithEveryMeasureOfWhatALevelAsks) {
  LevelMeasures easy;
  easy.routeMetres = 60;
  easy.narrowestMetres = 2;
  easy.bayMetres = 2;
  const double base = difficultyScore(easy);
  // Changes one measure on a fresh copy of the easy level, so each expectation tests that measure
  // alone. The two widths get harder as they shrink, from 2 m to 0.3 m.
  auto harder = [&](auto change) {
    LevelMeasures m = easy;
    change(m);
    return difficultyScore(m);
  };
  EXPECT_GT(harder([](LevelMeasures& m) { m.routeMetres = 200; }), base);
  EXPECT_GT(harder([](LevelMeasures& m) { m.directionChanges = 3; }), base);
  EXPECT_GT(harder([](LevelMeasures& m) { m.narrowestMetres = 0.3; }), base);
  EXPECT_GT(harder([](LevelMeasures& m) { m.bayMetres = 0.3; }), base);
  EXPECT_GT(harder([](LevelMeasures& m) { m.trafficCrossings = 2; }), base);
  EXPECT_GT(harder([](LevelMeasures& m) { m.floorsClimbed = 2; }), base);
}

TEST(LevelMeasures, ATightReverseBayMeasuresTighterThanAnOpenForwardOneOnItsOwnFloor) {
  // Every call builds its own Program, so no level inherits state from the one before. The lambda
  // returns a value, which rules out ASSERT_TRUE here.
  auto measure = [](int mode, int level) {
    Program engine;
    registerGameScenes(engine);
    enterLevel(engine, mode, 1, level);
    EXPECT_TRUE(openPlayArea(engine));
    return measureLevel(engine);
  };
  const LevelMeasures open = measure(1, 1), tight = measure(3, 5), deck = measure(3, 6);
  ASSERT_TRUE(open.planned);
  ASSERT_TRUE(tight.planned);
  ASSERT_TRUE(deck.planned);
  EXPECT_GT(open.bayMetres, 1.0) << "1-1's bay is open on its sides";
  EXPECT_LT(tight.bayMetres, 0.5) << "3-5's bay has cars and a wall round it";
  EXPECT_LT(deck.bayMetres, 0.5) << "3-6's bay on a deck has cars on both sides; the floor under it is emptier";
  EXPECT_GT(tight.directionChanges, open.directionChanges);
  EXPECT_GT(tight.score, open.score);
}

}  // namespace
}  // namespace vm
