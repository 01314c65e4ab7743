#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace vm {

/// The scenes a run can load, by name, and the one load waiting to happen.
/// A later request replaces an earlier one that has not happened yet.
class SceneLoadQueue {
 public:
  /// Registers (or replaces) the builder of the scene `name`.
  void registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }
  bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
  /// The registered names, in name order.
  std::vector<std::string> names() const;
  /// The builder of a registered scene; throws `std::out_of_range` for another name.
  const SceneBuilder& builder(const std::string& name) const { return builders_.at(name); }

  /// Asks for `name` to load after `framesToWait` more frames. False (and nothing
  /// queued) when no such scene is registered.
  bool request(const std::string& name, int framesToWait);
  /// Called once a frame: the scene whose load is due now, taken off the queue,
  /// or nothing (also while a requested load is still waiting out its frames).
  std::optional<std::string> takeDue();

 private:
  struct PendingLoad {
    std::string scene;
    int framesToWait = 0;
  };

  std::map<std::string, SceneBuilder> builders_;
  std::optional<PendingLoad> pending_;
};

}  // namespace vm
