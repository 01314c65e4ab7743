#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "driver/GridDistance.h"

namespace vm {
namespace {

/// A 40 x 40 m floor of quarter-metre cells, its corner at (-20, -20), the goal in its middle.
OccupancyGrid floor40() { return OccupancyGrid(-20, -20, 0.25, 160, 160); }

constexpr double kClearance = 0.3;

/// The shortest way over the lattice of half-metre steps, eight ways, across open floor.
double octile(double dx, double dy) {
  const double a = std::abs(dx) / 0.5, b = std::abs(dy) / 0.5;
  return 0.5 * (std::max(a, b) - std::min(a, b)) + 0.5 * std::sqrt(2.0) * std::min(a, b);
}

TEST(GridDistance, AcrossOpenFloorItIsTheShortestMixOfStraightAndDiagonalSteps) {
  OccupancyGrid grid = floor40();
  grid.updateClearance();
  const FloorMap map(grid);
  const GridDistance distance(map, {0.1, 0.1, 0}, kClearance);
  const struct {
    double x, y;
  } cases[] = {{5.1, 0.1}, {0.1, -7.9}, {3.1, 4.1}, {-5.9, 6.1}, {-9.9, 2.1}, {12.1, -15.9}};
  for (const auto& c : cases)
    EXPECT_NEAR(distance.at(0, c.x, c.y), octile(c.x - 0.1, c.y - 0.1), 1e-4) << c.x << ", " << c.y;
}

/// Metres to the goal at every lattice cell of a flat floor by a plain search in order of
/// metres over the same lattice, steps and clearance: what the search must find.
std::vector<float> plainSearch(const OccupancyGrid& grid, int goalCol, int goalRow, double clearance) {
  const float straight = 0.5f, diagonal = straight * std::sqrt(2.0f);
  std::vector<float> metres(static_cast<std::size_t>(grid.cols() * grid.rows()), 1e9f);
  auto at = [&](int c, int r) -> float& { return metres[static_cast<std::size_t>(r * grid.cols() + c)]; };
  using Entry = std::pair<float, std::pair<int, int>>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  at(goalCol, goalRow) = 0;
  open.push({0.0f, {goalCol, goalRow}});
  while (!open.empty()) {
    const auto [reached, cell] = open.top();
    open.pop();
    if (reached > at(cell.first, cell.second)) continue;
    for (int dc = -1; dc <= 1; ++dc)
      for (int dr = -1; dr <= 1; ++dr) {
        const int nc = cell.first + 2 * dc, nr = cell.second + 2 * dr;
        if ((dc == 0 && dr == 0) || grid.cellClearance(nc, nr) < clearance) continue;
        const float next = reached + (dc != 0 && dr != 0 ? diagonal : straight);
        if (next < at(nc, nr)) {
          at(nc, nr) = next;
          open.push({next, {nc, nr}});
        }
      }
  }
  return metres;
}

TEST(GridDistance, AmongScatteredObstaclesEveryCellGetsThePlainSearchsMetres) {
  OccupancyGrid grid = floor40();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> place(0, 159), size(1, 12);
  for (int i = 0; i < 120; ++i) {
    const int c0 = place(random), r0 = place(random), w = size(random), h = size(random);
    for (int r = r0; r < std::min(160, r0 + h); ++r)
      for (int c = c0; c < std::min(160, c0 + w); ++c)
        if (std::abs(c - 80) > 4 || std::abs(r - 80) > 4) grid.setBlocked(c, r, true);
  }
  grid.updateClearance();
  const FloorMap map(grid);
  const GridDistance distance(map, {0.1, 0.1, 0}, kClearance);
  const std::vector<float> expected = plainSearch(grid, 80, 80, kClearance);
  int reached = 0;
  for (int r = 0; r < 160; r += 2)
    for (int c = 0; c < 160; c += 2) {
      const float want = expected[static_cast<std::size_t>(r * 160 + c)];
      const double got = distance.at(0, grid.centerX(c), grid.centerY(r));
      if (want < 1e9f) {
        ++reached;
        ASSERT_EQ(static_cast<float>(got), want) << c << ", " << r;
      } else {
        ASSERT_GE(got, GridDistance::unreachable()) << c << ", " << r;
      }
    }
  EXPECT_GT(reached, 1000) << "the obstacles leave most of the floor reachable";
}

TEST(GridDistance, BehindAWallItIsTheWayRoundItsEnd) {
  OccupancyGrid grid = floor40();
  // A wall across x = 4, from y = -10 to y = 10.
  for (int r = grid.rowOf(-10); r <= grid.rowOf(10); ++r) grid.setBlocked(grid.colOf(4), r, true);
  grid.updateClearance();
  const FloorMap map(grid);
  const GridDistance distance(map, {0.1, 0.1, 0}, kClearance);
  const double behind = distance.at(0, 8.1, 0.1);
  // Round either end of the wall: at least to the end and back, no more than round the end with a step to spare.
  const double viaEnd = octile(4, 10.5) + octile(4, 10.5);
  EXPECT_GT(behind, viaEnd - 1.5);
  EXPECT_LT(behind, viaEnd + 1.5);
  EXPECT_GT(behind, 2 * octile(0, 10)) << "no way through the wall";
  // Beside the wall's end the way is straight again.
  EXPECT_NEAR(distance.at(0, 0.1, 12.1), octile(0, 12), 1e-4);
}

TEST(GridDistance, ASearchTowardsAPlaceStopsBeyondTwiceItsWayAndSaysSo) {
  // A lane 100 m long.
  OccupancyGrid grid(-20, -5, 0.25, 400, 40);
  grid.updateClearance();
  const FloorMap map(grid);
  const GridDistance distance(map, {0.1, 0.1, 0}, kClearance, GridDistance::Place{2.1, 0.1, 0});
  // The way to the place is 2 m: the search settles everything within 2 * 2 + 30 m.
  EXPECT_NEAR(distance.at(0, 2.1, 0.1), 2, 1e-4);
  EXPECT_TRUE(distance.covers(0, 2.1, 0.1));
  EXPECT_NEAR(distance.at(0, 30.1, 0.1), 30, 1e-4) << "within the limit";
  EXPECT_FALSE(distance.covers(0, 30.1, 0.1)) << "a search from there would spread farther";
  EXPECT_NEAR(distance.at(0, 50.1, 0.1), 34, 1e-4) << "beyond it: the limit, a lower bound of the 50 m";
}

TEST(GridDistance, APlaceNoWayLeadsToIsUnreachable) {
  OccupancyGrid grid = floor40();
  // A closed room round (10, 10).
  for (int i = grid.colOf(7); i <= grid.colOf(13); ++i) {
    grid.setBlocked(i, grid.rowOf(7), true);
    grid.setBlocked(i, grid.rowOf(13), true);
    grid.setBlocked(grid.colOf(7), i, true);
    grid.setBlocked(grid.colOf(13), i, true);
  }
  grid.updateClearance();
  const FloorMap map(grid);
  const GridDistance distance(map, {0.1, 0.1, 0}, kClearance);
  EXPECT_GE(distance.at(0, 10.1, 10.1), GridDistance::unreachable());
  EXPECT_NEAR(distance.at(0, -9.9, -9.9), octile(10, 10), 1e-4);
}

}  // namespace
}  // namespace vm
