#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class RectTransform;

/// Keeps a UI element's design size, given for the 1032 x 600 reference
/// canvas, scaled evenly to fit its parent's area.
class BTScale : public Component {
  VM_COMPONENT(BTScale)
 public:
  /// The element whose area is fitted.
  Ref<RectTransform> parentsize;
  /// Design width and height at the reference canvas.
  float realwidth = 0;
  float realheight = 0;

  void Update() override;
};

}  // namespace vm
