/*
 * Runs `pickMoreGames` on scripted draws in place of a random source and compares both the games
 * picked and the range asked for at each draw.
 */
#include "menu/MoreGamesSlots.h"

#include <gtest/gtest.h>

#include <deque>

namespace vm {
namespace {

struct PickCase {
  const char* what;
  std::size_t games;
  std::size_t slots;
  std::deque<int> draws;  // the indices the random source gives, in order
  std::vector<std::size_t> expected;
  std::vector<int> drawRanges;  // the range each draw was asked for
};

class PickMoreGames : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickMoreGames, DrawsEachGameAtMostOnceAmongThoseLeft) {
  // A copy, since the draws are used up below and the parameter itself is const.
  PickCase c = GetParam();
  std::vector<int> ranges;
  const auto picked = pickMoreGames(c.games, c.slots, [&](int n) {
    ranges.push_back(n);
    // A case has to list a draw for each pick, as `front` needs a deque that is not empty.
    const int index = c.draws.front();
    c.draws.pop_front();
    return index;
  });
  EXPECT_EQ(picked, c.expected);
  EXPECT_EQ(ranges, c.drawRanges);
}

// In the second case games 0, 1, 2 are left: index 1 takes 1, index 1 of {0, 2} takes 2, and index
// 0 takes the remaining 0.
INSTANTIATE_TEST_SUITE_P(
    Slots, PickMoreGames,
    ::testing::Values(PickCase{"more games than slots", 4, 2, {3, 0}, {3, 0}, {4, 3}},
                      PickCase{"a drawn game leaves the list", 3, 3, {1, 1, 0}, {1, 2, 0}, {3, 2, 1}},
                      PickCase{"fewer games than slots", 2, 4, {0, 0}, {0, 1}, {2, 1}},
                      PickCase{"no games", 0, 3, {}, {}, {}}, PickCase{"no slots", 3, 0, {}, {}, {}}),
    [](const auto& info) {
      // GoogleTest allows no spaces in test names.
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
}  // namespace vm
