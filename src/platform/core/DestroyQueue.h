#pragma once

#include <memory>
#include <vector>

namespace vm {

class Component;
class SceneObject;

/// Objects and components that were destroyed during a frame, kept alive until
/// the frame's end so that nothing running this frame holds a dangling
/// pointer, then taken out of their objects, parents and scenes.
class DestroyQueue {
 public:
  void add(std::shared_ptr<SceneObject> object) { objects_.push_back(std::move(object)); }
  void add(std::shared_ptr<Component> component) { components_.push_back(std::move(component)); }
  /// Removes everything queued; true when there was something to remove.
  bool flush();

 private:
  std::vector<std::shared_ptr<SceneObject>> objects_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace vm
