/*
 * Stores each key with its cost in one flat array, where lookup and insertion share a linear probe
 * that starts at the hashed slot and stops at the key or the first free slot.
 */
#include "driver/CostTable.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace vm {

CostTable::CostTable(std::size_t expected) {
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, expected * 2));
  slots_.assign(capacity, {kFree, 0});
  mask_ = capacity - 1;
  // For 5 expected keys the capacity is 16 and the shift 60, so the top 4 bits of the product pick
  // the slot.
  shift_ = 64 - std::countr_zero(capacity);
}

std::size_t CostTable::slotOf(std::int64_t key) const {
  // Fibonacci hashing (the top bits of the product): neighbouring lattice cells land far apart.
  std::size_t slot = static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
  while (slots_[slot].key != key && slots_[slot].key != kFree) slot = (slot + 1) & mask_;
  return slot;
}

double& CostTable::findOrAdd(std::int64_t key, double cost, bool& added) {
  std::size_t slot = slotOf(key);
  added = slots_[slot].key == kFree;
  if (added) {
    // Kept at most half full, so that a probe ends soon.
    if (2 * (size_ + 1) > slots_.size()) {
      grow();
      slot = slotOf(key);
    }
    slots_[slot] = {key, cost};
    ++size_;
  }
  return slots_[slot].cost;
}

double CostTable::at(std::int64_t key) const {
  const Slot& slot = slots_[slotOf(key)];
  if (slot.key != key) throw std::out_of_range("CostTable::at: no such key");
  return slot.cost;
}

void CostTable::grow() {
  std::vector<Slot> old(slots_.size() * 2, {kFree, 0});
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  shift_ = 64 - std::countr_zero(slots_.size());
  // Keys are placed only after the new mask and shift are set, because slotOf reads both.
  for (const Slot& s : old)
    if (s.key != kFree) slots_[slotOf(s.key)] = s;
}

}  // namespace vm
