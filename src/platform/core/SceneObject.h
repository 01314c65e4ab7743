#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace vm {

class Engine;
class Scene;

/// Whether a hierarchy walk visits inactive objects (and their subtrees).
enum class Visit { ActiveOnly, All };

/// An object of a scene: name, tag, active flag, parent and children, components, transform.
class SceneObject : public std::enable_shared_from_this<SceneObject>, public Referable {
 public:
  SceneObject(Engine& engine, Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(const std::string& tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  /// Activates or deactivates the object; its components are enabled or disabled accordingly.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  /// Moves the object under `parent` (nullptr: a root), keeping its world pose by default.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  /// The first descendant named `name`, depth first in scene order.
  SceneObject* findDescendant(const std::string& name, Visit visit = Visit::All);
  /// Depth-first walk, this object first, then each child's subtree in scene order.
  void walk(const std::function<void(SceneObject&)>& visitor, Visit visit = Visit::All);

  Scene& scene() const { return *scene_; }
  Engine& engine() const { return engine_; }
  bool isDestroyed() const { return destroyed_; }

  /// Adds a component; outside a scene build an active object wakes it at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  /// The first component of class T (or derived from it), or nullptr.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) found.push_back(t);
    return found;
  }
  /// The first T on this object or a descendant, depth first.
  template <class T>
  T* getComponentInChildren(Visit visit = Visit::ActiveOnly) {
    T* found = nullptr;
    walk(
        [&](SceneObject& o) {
          if (!found) found = o.getComponent<T>();
        },
        visit);
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(Visit visit = Visit::ActiveOnly) {
    std::vector<T*> found;
    walk(
        [&](SceneObject& o) {
          for (T* t : o.getComponents<T>()) found.push_back(t);
        },
        visit);
    return found;
  }
  /// The component whose class is named `className`, or nullptr.
  Component* componentNamed(const std::string& className) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class DestroyQueue;

  void attach(std::shared_ptr<Component> component);
  void setActiveInHierarchyChanged(bool nowActive);

  Engine& engine_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Transform transform_{*this};
};

}  // namespace vm
