/*
 * Resizes a UI element every update from its parent's current area, so a change of the parent's
 * size carries over by the next update.
 */
#include "hud/BTScale.h"

#include <algorithm>

#include "platform/core/Describe.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace vm {

VM_DEFINE_COMPONENT(BTScale)

void BTScale::describe(Describe<BTScale>& d) {
  d.field("parentsize", &BTScale::parentsize)
      .field("realwidth", &BTScale::realwidth)
      .field("realheight", &BTScale::realheight);
}

void BTScale::Update() {
  const RectTransform* parent = parentsize.get();
  RectTransform* own = object().getComponent<RectTransform>();
  if (!parent || !own) return;
  const Vec2 area = parent->rectSize();
  // The smaller ratio wins so neither side outgrows the parent: a 2064 x 900 area gives min(2,
  // 1.5) = 1.5.
  const float k = std::min(area.x / RectTransform::kReferenceCanvas.x, area.y / RectTransform::kReferenceCanvas.y);
  own->sizeDelta = {k * realwidth, k * realheight};
}

}  // namespace vm
