// libFuzzer target: the level check's report lines stay valid JSON whatever bytes the
// checked files hold, in their names, their fields or the refusals that quote them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "scenes/LevelCheckLines.h"
#include "scenes/LevelLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vm::LevelCheckReport report;
  report.file = text.substr(0, 64);
  try {
    const vm::LevelLayout level = vm::parseLevelLayout(text, report.file);
    report.mode = level.mode;
    report.level = level.level;
    for (const vm::PlacedBox& obstacle : level.obstacles) report.items.push_back({obstacle.name, true, text});
  } catch (const vm::LevelDataError& error) {
    report.items.push_back({"loads", false, error.what()});
  }
  if (!nlohmann::json::accept(vm::levelCheckLine(report))) __builtin_trap();
  if (!nlohmann::json::accept(vm::levelCheckFailureLine(text))) __builtin_trap();
  return 0;
}
