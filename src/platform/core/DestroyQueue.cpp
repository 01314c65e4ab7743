#include "platform/core/DestroyQueue.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace vm {

bool DestroyQueue::flush() {
  if (objects_.empty() && components_.empty()) return false;
  for (auto& c : components_) {
    auto& list = c->object().components_;
    std::erase_if(list, [&](const auto& item) { return item == c; });
  }
  components_.clear();
  // Moved out first, so that the queue can take new entries while these are removed.
  auto objects = std::move(objects_);
  objects_.clear();
  for (auto& o : objects) {
    if (SceneObject* parent = o->parent()) {
      std::erase_if(parent->children_, [&](const auto& item) { return item == o; });
    } else {
      o->scene().releaseRoot(*o);
    }
  }
  return true;
}

}  // namespace vm
