/*
 * Lists a label's text and color as described fields and reports both as JSON, the color under the
 * key "colour".
 */
#include "platform/ui/Text.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(Text)

void Text::describe(Describe<Text>& d) { d.field("text", &Text::text).field("color", &Text::color); }

void Text::reportState(nlohmann::json& out) const {
  out["text"] = text;
  out["colour"] = reflect::toJson(color);
}

}  // namespace vm
