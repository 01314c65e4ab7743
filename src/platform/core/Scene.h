#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"

namespace vm {

class Engine;

/// A loaded scene: its root objects in scene order.
class Scene {
 public:
  Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }

  /// A new object, a root or a child of `parent` (which must belong to this scene).
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
  /// Depth-first walk over every root's subtree in scene order.
  void walk(const std::function<void(SceneObject&)>& visitor, Visit visit = Visit::All) const;

 private:
  friend class Engine;
  friend class SceneObject;
  friend class DestroyQueue;

  void adoptRoot(std::shared_ptr<SceneObject> object);
  std::shared_ptr<SceneObject> releaseRoot(SceneObject& object);

  Engine& engine_;
  std::string name_;
  std::vector<std::shared_ptr<SceneObject>> roots_;
};

/// Builds a scene's objects; registered by name.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace vm
