/*
 * Turns an optional picture into JSON: its name, or null when empty.
 */
#include "platform/ui/Texture.h"

#include <nlohmann/json.hpp>

namespace vm {

nlohmann::json describePicture(const std::optional<Texture>& picture) {
  if (!picture) return nullptr;
  return picture->name;
}

}  // namespace vm
