#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vm {

/// Whether one scene object or component is still there (neither destroyed nor
/// being destroyed), as its handles see it.
/// Its target and every handle to it share it; the last of them frees it.
/// Counted without atomic operations: handles live on the main thread only.
class Lifeline {
 public:
  bool alive() const { return alive_; }
  void hold() { ++holders_; }
  /// Drops one holder; frees the lifeline with the last. Out of line: inlined,
  /// the `delete this` makes GCC 12 see a use after free in every caller.
  void release();

 private:
  friend class Referable;
  bool alive_ = true;
  std::uint32_t holders_ = 1;
};

/// Base of everything a Ref can point at: it owns the target's side of the lifeline.
class Referable {
 public:
  Referable() = default;
  Referable(const Referable&) = delete;
  Referable& operator=(const Referable&) = delete;

  /// The lifeline of this target, made on first use (most objects are never referred to).
  Lifeline* lifeline() const {
    if (!lifeline_) lifeline_ = new Lifeline;
    return lifeline_;
  }

 protected:
  ~Referable() { retireLifeline(); }
  /// From now on every handle to this target reads empty: called when the target is
  /// marked destroyed, and by the destructors first thing.
  void retireLifeline() {
    if (!lifeline_) return;
    lifeline_->alive_ = false;
    lifeline_->release();
    lifeline_ = nullptr;
  }

 private:
  mutable Lifeline* lifeline_ = nullptr;
};

/// A weak handle to a scene object or a component. It reads empty once its
/// target is destroyed (also when the target's scene has been left), never
/// dangling. Copying and reading take no atomic operation, so handles belong
/// to the main thread.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// A handle to a live object; an empty one for nullptr or a target being destroyed.
  Ref(T* target) {
    if (!target || target->isDestroyed()) return;
    target_ = target;
    lifeline_ = target->lifeline();
    lifeline_->hold();
  }
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.get()) {}

  Ref(const Ref& other) : target_(other.target_), lifeline_(other.lifeline_) {
    if (lifeline_) lifeline_->hold();
  }
  Ref(Ref&& other) noexcept
      : target_(std::exchange(other.target_, nullptr)), lifeline_(std::exchange(other.lifeline_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(target_, other.target_);
    std::swap(lifeline_, other.lifeline_);
    return *this;
  }
  ~Ref() {
    if (lifeline_) lifeline_->release();
  }

  /// The target, or nullptr when it is gone or being destroyed.
  T* get() const { return lifeline_ && lifeline_->alive() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  Lifeline* lifeline_ = nullptr;
};

}  // namespace vm
