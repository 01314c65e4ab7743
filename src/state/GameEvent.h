#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace vm {

/// Something a lower game folder tells the folders above it, which subscribe:
/// a car entered a checkpoint, a car was chosen. The one who raises it does not
/// know who listens. Listeners that capture a component hold it by `Ref`, so a
/// listener whose component is gone does nothing.
template <class... Args>
class GameEvent {
 public:
  using Listener = std::function<void(Args...)>;
  /// Identifies one added listener for removal.
  using ListenerId = std::uint64_t;

  ListenerId addListener(Listener listener) {
    const ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
  }
  void removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  std::size_t listenerCount() const { return listeners_.size(); }

  /// Calls every listener present when the call begins, in the order they were added.
  void invoke(Args... args) const {
    const auto current = listeners_;  // a listener may add or remove listeners
    for (const auto& [id, listener] : current) listener(args...);
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

/// Calls `operation` of `target` on every `event` while `target` lives: the
/// usual way a component subscribes. Arguments of the event pass on to the operation.
template <class T, class... Args>
void callOnEvent(GameEvent<Args...>& event, T& target, void (T::*operation)(Args...)) {
  Ref<T> self = &target;
  event.addListener([self, operation](Args... args) {
    if (T* t = self.get()) (t->*operation)(args...);
  });
}

}  // namespace vm
