#pragma once

#include <cstdint>
#include <vector>

namespace vm {

/// The cheapest cost found so far for each cell of the planner's search lattice, by
/// non-negative 64-bit key: an open-addressing table that grows as the search spreads,
/// with none of a node-based map's allocations per entry.
class CostTable {
 public:
  /// Room for about `expected` keys before the table first grows.
  explicit CostTable(std::size_t expected = 1024);

  /// The cost kept for `key`, inserted as `cost` when the key is new; `added` tells which.
  /// The reference holds until the next insertion.
  double& findOrAdd(std::int64_t key, double cost, bool& added);
  /// The cost kept for `key`; the key must have been added.
  double at(std::int64_t key) const;
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::int64_t key;
    double cost;
  };
  /// Marks a free slot: no lattice key is negative.
  static constexpr std::int64_t kFree = INT64_MIN;

  std::size_t slotOf(std::int64_t key) const;
  void grow();

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t size_ = 0;
};

}  // namespace vm
