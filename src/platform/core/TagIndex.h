#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vm {

class Engine;
class SceneObject;

/// The active objects of each tag looked up, in scene order, kept until the scenes
/// change (`Engine::sceneChanges`): a lookup made every frame walks the scenes again
/// only after an object came, went, moved, was switched on or off or retagged.
class TagIndex {
 public:
  /// Walks `engine`'s scenes, which must outlive the index.
  explicit TagIndex(const Engine& engine) : engine_(engine) {}

  /// Every active object tagged `tag`, in the order `Engine::walkActive` visits them.
  const std::vector<SceneObject*>& tagged(const std::string& tag);

 private:
  struct Found {
    std::uint64_t atChange = 0;
    std::vector<SceneObject*> objects;
  };

  const Engine& engine_;
  std::unordered_map<std::string, Found> byTag_;
};

}  // namespace vm
