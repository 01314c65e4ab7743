/*
 * Exposes the picture by its texture's name, which is empty when there is no texture, and reports
 * it with its tint.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(RawImage)

void RawImage::describe(Describe<RawImage>& d) {
  d.property("texture", [](const RawImage& r) {
     return r.texture ? r.texture->name : std::string();
   }).field("color", &RawImage::color);
}

void RawImage::reportState(nlohmann::json& out) const {
  out["picture"] = describePicture(texture);
  out["colour"] = reflect::toJson(color);
}

}  // namespace vm
