/*
 * Exposes the caption's fields by name; the state report gives the key and values, not the
 * finished words.
 */
#include "platform/ui/Caption.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(Caption)

void Caption::describe(Describe<Caption>& d) {
  d.field("key", &Caption::key)
      .field("values", &Caption::values)
      .field("icon", &Caption::icon)
      .field("style", &Caption::style);
}

void Caption::reportState(nlohmann::json& out) const {
  out["key"] = key;
  out["values"] = values;
}

}  // namespace vm
