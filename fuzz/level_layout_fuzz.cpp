// libFuzzer target: level and world files must be parsed or refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenes/LevelLayout.h"
#include "scenes/WorldLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    vm::parseLevelLayout(text, "fuzz.json");
  } catch (const vm::LevelDataError&) {
  }
  try {
    vm::parseWorldLayout(text, "fuzz.json");
  } catch (const vm::LevelDataError&) {
  }
  return 0;
}
