#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace vm::test {

/// Sets the described field `name` of `component` to `value`, as a script sets it through the drive protocol.
inline void setScriptField(Component& component, const std::string& name, const nlohmann::json& value) {
  const FieldInfo* field = component.type().field(name);
  if (!field || !field->set) throw std::logic_error("no writable field " + name);
  field->set(component, value);
}

}  // namespace vm::test
