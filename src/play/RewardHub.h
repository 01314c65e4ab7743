#pragma once

namespace vm {

class Engine;

/// The lasting rewarded-video and store hub, reached by its operations' names:
/// the play area asks it for videos, ratings and the maker's other games
/// without depending on the online code that implements it.
class RewardHub {
 public:
  explicit RewardHub(Engine& engine) : engine_(engine) {}

  /// The hub's object exists in this run.
  bool present() const;
  /// Calls the hub's operation `operation`; without the hub, a warning names the operation.
  void call(const char* operation) const;

 private:
  Engine& engine_;
};

}  // namespace vm
