/*
 * Maintains the object hierarchy: parent links, tags, active flags and attached components,
 * reporting changes to the engine through hierarchyChanged. Whether an object is really active
 * depends on its own flag and those of its ancestors, so setActive and setParent compare that
 * state before and after, and send activation down the subtree only when it flips.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace vm {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), name_(std::move(name)) {}

// Handles read empty before the children and components go.
SceneObject::~SceneObject() { retireLifeline(); }

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  engine_.hierarchyChanged();
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  // Switching on a child of an inactive parent gives false before and after, so its components
  // hear nothing until the parent is switched on.
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  const bool after = activeInHierarchy();
  engine_.hierarchyChanged();
  if (before != after) setActiveInHierarchyChanged(after);
}

void SceneObject::setActiveInHierarchyChanged(bool nowActive) {
  // No component is notified during a scene build; attach holds back in the same way.
  if (engine_.isBuilding(*scene_)) return;
  // Index loops: a hook may add components or children while we walk.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (nowActive)
      engine_.componentActivated(c);
    else
      engine_.componentDeactivated(c);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    SceneObject& child = *children_[i];
    // A child that is itself switched off was inactive before and stays so, and its subtree with
    // it.
    if (child.activeSelf_) child.setActiveInHierarchyChanged(nowActive);
  }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  // Read before the parent link changes, since world values are worked out through the current
  // parent.
  const Vec3 worldPosition = transform_.position();
  const Quat worldRotation = transform_.rotation();
  const bool wasActive = activeInHierarchy();

  // Holds the object while it is in neither list; without it, erasing the old slot could destroy
  // the object in the middle of the move.
  std::shared_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    self = *it;
    siblings.erase(it);
  } else {
    self = scene_->releaseRoot(*this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(self);
    walk([&](SceneObject& o) { o.scene_ = parent->scene_; });
  } else {
    // A detached object becomes a root of the scene it is already in.
    scene_->adoptRoot(self);
  }
  // The setters turn the world pose into local values under the new parent: world x 12 under a
  // plain parent at x 10 becomes local 2. Local scale is left alone, so the world scale may
  // change.
  if (keepWorldPose) {
    transform_.setPosition(worldPosition);
    transform_.setRotation(worldRotation);
  }
  engine_.hierarchyChanged();
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) setActiveInHierarchyChanged(nowActive);
}

SceneObject* SceneObject::findDescendant(const std::string& name, Visit visit) {
  SceneObject* found = nullptr;
  for (const auto& child : children_) {
    child->walk(
        [&](SceneObject& o) {
          // A walk cannot be stopped early, so later matches within the same subtree are ignored
          // here.
          if (!found && o.name_ == name) found = &o;
        },
        visit);
    if (found) break;
  }
  return found;
}

void SceneObject::walk(const std::function<void(SceneObject&)>& visitor, Visit visit) {
  // Skipping an object skips its whole subtree. Only its own flag is tested, so an ActiveOnly walk
  // begun below an inactive ancestor still visits objects.
  if (destroyed_ || (visit == Visit::ActiveOnly && !activeSelf_)) return;
  visitor(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->walk(visitor, visit);
}

Component* SceneObject::componentNamed(const std::string& className) const {
  for (const auto& c : components_)
    if (!c->isDestroyed() && c->className() == className) return c.get();
  return nullptr;
}

void SceneObject::attach(std::shared_ptr<Component> component) {
  component->object_ = this;
  engine_.noteType(component->type());
  // Listed before activation, so hooks that run at once can already find the component on its
  // object.
  components_.push_back(component);
  engine_.hierarchyChanged();
  if (!engine_.isBuilding(*scene_) && activeInHierarchy()) engine_.componentActivated(*component);
}

}  // namespace vm
