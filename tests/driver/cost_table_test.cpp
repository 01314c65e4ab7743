#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <unordered_map>

#include "driver/CostTable.h"

namespace vm {
namespace {

// The table answers as a map would through many growths, for keys packed as the planner
// packs them (layer, column, row and heading bin in one number, zero among them).
TEST(CostTable, KeepsEveryCostThroughGrowth) {
  CostTable table(4);
  std::unordered_map<std::int64_t, double> reference;
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t layer = static_cast<std::int64_t>(random() % 3), col = static_cast<std::int64_t>(random() % 300),
                       row = static_cast<std::int64_t>(random() % 300), bin = static_cast<std::int64_t>(random() % 72);
    const std::int64_t key = i == 0 ? 0 : (layer << 56) | (col << 36) | (row << 16) | bin;
    const double cost = static_cast<double>(random() % 1000) / 8;
    bool added = false;
    double& kept = table.findOrAdd(key, cost, added);
    const auto [found, isNew] = reference.try_emplace(key, cost);
    ASSERT_EQ(added, isNew) << "key " << key;
    ASSERT_EQ(kept, found->second) << "key " << key;
    if (!added && cost < kept) kept = found->second = cost;
  }
  EXPECT_EQ(table.size(), reference.size());
  for (const auto& [key, cost] : reference) ASSERT_EQ(table.at(key), cost) << "key " << key;
  EXPECT_THROW((void)table.at(std::int64_t{5} << 56), std::out_of_range);  // a layer never added
}

}  // namespace
}  // namespace vm
