/*
 * Keeps a scene's root objects in order and creates new objects as roots or under a parent.
 * adoptRoot and releaseRoot let an existing object join or leave the root list.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace vm {

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  auto object = std::make_shared<SceneObject>(engine_, *this, std::move(name));
  SceneObject& ref = *object;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  engine_.hierarchyChanged();
  return ref;
}

void Scene::walk(const std::function<void(SceneObject&)>& visitor, Visit visit) const {
  // Indexed, because the visitor may add roots and reallocate the vector.
  for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->walk(visitor, visit);
}

void Scene::adoptRoot(std::shared_ptr<SceneObject> object) {
  object->walk([&](SceneObject& o) { o.scene_ = this; });
  roots_.push_back(std::move(object));
}

std::shared_ptr<SceneObject> Scene::releaseRoot(SceneObject& object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots_.end()) return nullptr;
  // This copy keeps the object alive once its slot is erased.
  auto released = *it;
  roots_.erase(it);
  return released;
}

}  // namespace vm
