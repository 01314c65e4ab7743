#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace vm {

/// A list of samples, oldest first, kept in a circular buffer so that dropping
/// the oldest costs O(1) and a full window moves no memory. Its storage is
/// set aside once for the recorder's window; it grows (doubling) only when a
/// caller keeps appending without dropping, which the recorders do while they
/// record during a rewind.
template <class Sample>
class SampleRing {
 public:
  /// Sets aside room for `capacity` samples without changing what is held.
  void reserve(std::size_t capacity) {
    if (capacity > slots_.size()) regrow(capacity);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return slots_.size(); }

  /// The `i`th sample, 0 being the oldest; `i` must be below size().
  const Sample& operator[](std::size_t i) const { return slots_[slot(i)]; }

  void pushBack(const Sample& sample) {
    if (size_ == slots_.size()) regrow(slots_.empty() ? 1 : slots_.size() * 2);
    slots_[slot(size_)] = sample;
    ++size_;
  }

  /// Drops the oldest sample; nothing when empty.
  void popFront() {
    if (size_ == 0) return;
    head_ = slot(1);
    --size_;
  }

  /// Forgets every sample and keeps the storage.
  void clear() {
    head_ = 0;
    size_ = 0;
  }

  /// One value per sample, oldest first: how inspection shows a field of the samples as a list.
  template <class Pick>
  auto collect(Pick pick) const {
    std::vector<std::decay_t<decltype(pick(std::declval<const Sample&>()))>> out;
    out.reserve(size_);
    for (std::size_t i = 0; i < size_; ++i) out.push_back(pick((*this)[i]));
    return out;
  }

  /// Bytes of sample storage held.
  std::size_t storageBytes() const { return slots_.capacity() * sizeof(Sample); }

 private:
  std::size_t slot(std::size_t i) const {
    const std::size_t s = head_ + i;
    return s < slots_.size() ? s : s - slots_.size();
  }

  void regrow(std::size_t capacity) {
    std::vector<Sample> grown(capacity);
    for (std::size_t i = 0; i < size_; ++i) grown[i] = slots_[slot(i)];
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<Sample> slots_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace vm
