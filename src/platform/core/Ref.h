#pragma once

#include <memory>

namespace vm {

/// A weak handle to a scene object or a component. It reads empty once its
/// target is destroyed (also when the target's scene has been left), never
/// dangling. Copying is cheap; reading locks a weak pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::weak_ptr<T> target) : target_(std::move(target)) {}
  /// A handle to a live object, or an empty one for nullptr.
  Ref(T* target) {
    if (target) target_ = std::static_pointer_cast<T>(target->shared_from_this());
  }
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or nullptr when it is gone or being destroyed.
  T* get() const {
    auto locked = target_.lock();
    if (!locked || locked->isDestroyed()) return nullptr;
    return locked.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { target_.reset(); }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::weak_ptr<T> target_;
};

}  // namespace vm
