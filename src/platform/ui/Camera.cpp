/*
 * Exposes the camera's view angle and clip distances by name, while its state report carries only
 * the enabled flag.
 */
#include "platform/ui/Camera.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(Camera)

void Camera::describe(Describe<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
  d.property("enabled", [](const Camera& c) { return c.enabled(); });
}

void Camera::reportState(nlohmann::json& out) const { out["cameraEnabled"] = enabled(); }

}  // namespace vm
