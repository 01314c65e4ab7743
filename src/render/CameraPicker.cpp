/*
 * Picks the camera the world is seen through and builds the view from it. `update` compares the
 * enabled cameras with those of its previous call and remembers the pick; `view` and `ridingIn`
 * only read it, so they follow a camera switch once `update` has run.
 */
#include "render/CameraPicker.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Camera.h"
#include "state/Tags.h"

namespace vm {

void CameraPicker::update(Engine& engine) {
  std::vector<Ref<Camera>> enabledNow;
  for (Camera* camera : engine.findObjectsOfType<Camera>()) {
    if (!camera->enabled()) continue;
    enabledNow.emplace_back(camera);
    const bool wasOn = std::any_of(enabledBefore_.begin(), enabledBefore_.end(),
                                   [&](const Ref<Camera>& c) { return c.get() == camera; });
    // A camera just switched on takes over; of several, the last one found wins. On the first call
    // all enabled cameras count as new.
    if (!wasOn) current_ = camera;
  }
  Camera* chosen = current_.get();
  const bool chosenStillOn = chosen && std::any_of(enabledNow.begin(), enabledNow.end(),
                                                   [&](const Ref<Camera>& c) { return c.get() == chosen; });
  // When the pick is gone or switched off, the last enabled camera found replaces it, or none.
  if (!chosenStillOn) current_ = enabledNow.empty() ? Ref<Camera>() : enabledNow.back();
  enabledBefore_ = std::move(enabledNow);
}

const SceneObject* CameraPicker::ridingIn() const {
  const Camera* camera = current_.get();
  // The walk starts at the parent, so a body on the camera's own object does not count.
  for (const SceneObject* o = camera ? camera->object().parent() : nullptr; o; o = o->parent())
    if (o->getComponent<RigidBody>()) return o;
  return nullptr;
}

WorldView CameraPicker::view(Engine& engine, float aspect) const {
  WorldView v;
  if (const Camera* camera = current_.get()) {
    const Transform& t = camera->transform();
    v.eye = t.position();
    v.view = Mat4::lookAt(v.eye, v.eye + t.forward(), t.up());
    v.projection = Mat4::perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip);
    const SceneObject* player = engine.findWithTag(tags::kPlayer);
    v.focus = player ? player->transform().position() : v.eye + t.forward() * 15;
    return v;
  }
  // Without a camera the view looks down on the origin from 60 up and 60 back.
  v.eye = {0, 60, -60};
  v.focus = Vec3::zero();
  v.view = Mat4::lookAt(v.eye, v.focus, Vec3::up());
  v.projection = Mat4::perspective(60, aspect, 0.3f, 1000);
  return v;
}

}  // namespace vm
