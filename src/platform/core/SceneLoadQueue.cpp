/*
 * Holds a single pending scene load and counts it down, one takeDue call at a time, until its name
 * is handed over.
 */
#include "platform/core/SceneLoadQueue.h"

namespace vm {

std::vector<std::string> SceneLoadQueue::names() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders_) names.push_back(name);
  return names;
}

bool SceneLoadQueue::request(const std::string& name, int framesToWait) {
  if (!hasScene(name)) return false;
  pending_ = PendingLoad{name, framesToWait};
  return true;
}

std::optional<std::string> SceneLoadQueue::takeDue() {
  if (!pending_) return std::nullopt;
  // A wait of 2 returns nothing twice (2 to 1, 1 to 0) and yields the scene on the third call.
  if (pending_->framesToWait > 0) {
    --pending_->framesToWait;
    return std::nullopt;
  }
  std::string name = std::move(pending_->scene);
  pending_.reset();
  return name;
}

}  // namespace vm
