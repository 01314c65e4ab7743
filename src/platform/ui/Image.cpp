#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(Image)

void Image::describe(Describe<Image>& d) {
  d.property("sprite", [](const Image& i) { return i.sprite ? i.sprite->name : std::string(); })
      .field("color", &Image::color)
      .property("fillAmount", [](const Image& i) { return i.fillAmount(); })
      .op("setFillAmount", &Image::setFillAmount);
}

void Image::setFillAmount(float amount) {
  // A NaN would otherwise stick; an empty bar is the safe reading of it.
  fillAmount_ = amount >= 0 ? std::min(amount, 1.0f) : 0.0f;
}

void Image::reportState(nlohmann::json& out) const {
  out["picture"] = describePicture(sprite);
  out["colour"] = reflect::toJson(color);
  out["fill"] = fillAmount_;
}

}  // namespace vm
