/*
 * Works out the size of a UI rectangle from its anchors and the rectangle it lies in. Sizes are
 * computed on each request by climbing to the reference canvas, so a change to an ancestor shows
 * at once.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/SceneObject.h"

namespace vm {

namespace {

std::vector<float> pair(Vec2 v) { return {v.x, v.y}; }

}  // namespace

VM_DEFINE_COMPONENT(RectTransform)

void RectTransform::describe(Describe<RectTransform>& d) {
  d.property("anchorMin", [](const RectTransform& r) { return pair(r.anchorMin); })
      .property("anchorMax", [](const RectTransform& r) { return pair(r.anchorMax); })
      .property("anchoredPosition", [](const RectTransform& r) { return pair(r.anchoredPosition); })
      .property("sizeDelta", [](const RectTransform& r) { return pair(r.sizeDelta); })
      .property("pivot", [](const RectTransform& r) { return pair(r.pivot); })
      .property("rect", [](const RectTransform& r) { return pair(r.rectSize()); });
}

// Objects without a rectangle are passed over, so plain grouping objects do not affect layout.
const RectTransform* RectTransform::parentRect() const {
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (const auto* rect = o->getComponent<RectTransform>()) return rect;
  return nullptr;
}

// Directly in the 1032 x 600 canvas, anchors from 0 to 1 with a sizeDelta of (-32, -100) give 1000
// x 500; equal anchors span nothing and leave sizeDelta alone.
Vec2 RectTransform::rectSize() const {
  const RectTransform* parent = parentRect();
  const Vec2 outer = parent ? parent->rectSize() : kReferenceCanvas;
  return {outer.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, outer.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::reportState(nlohmann::json& out) const {
  out["size"] = pair(rectSize());
  out["pivot"] = pair(pivot);
}

}  // namespace vm
