#include "scenes/WorldLayout.h"

#include "scenes/JsonFields.h"

namespace vm {

WorldLayout parseWorldLayout(std::string_view text, const std::string& fileName) {
  const nlohmann::json doc = parseDataFile(text, fileName);
  const std::string where = fileName + ": world";
  const FieldReader top(doc, "", where);
  if (top.text("format") != "velmarsh-world") top.fail("format", "expected \"velmarsh-world\"");
  if (top.integer("version") != 1) top.fail("version", "only version 1 is supported");

  WorldLayout world;
  const FieldReader footprint = top.child(top.member("footprint"), "footprint");
  const nlohmann::json& lo = footprint.member("min");
  const nlohmann::json& hi = footprint.member("max");
  for (const auto* corner : {&lo, &hi})
    if (!corner->is_array() || corner->size() != 2 || !(*corner)[0].is_number() || !(*corner)[1].is_number())
      footprint.fail(corner == &lo ? "min" : "max", "expected [x, z]");
  world.minX = lo[0].get<float>();
  world.minZ = lo[1].get<float>();
  world.maxX = hi[0].get<float>();
  world.maxZ = hi[1].get<float>();
  if (!(world.minX < world.maxX && world.minZ < world.maxZ)) footprint.fail("max", "must lie beyond min");

  const nlohmann::json& floors = top.array("floors");
  if (floors.empty()) top.fail("floors", "needs at least one floor");
  for (std::size_t i = 0; i < floors.size(); ++i) {
    if (!floors[i].is_number()) top.fail("floors[" + std::to_string(i) + "]", "expected a number");
    const float y = floors[i].get<float>();
    if (!world.floors.empty() && y <= world.floors.back())
      top.fail("floors[" + std::to_string(i) + "]", "floors must be listed from the lowest up");
    world.floors.push_back(y);
  }
  const nlohmann::json& ramps = top.array("ramps");
  for (std::size_t i = 0; i < ramps.size(); ++i) {
    const FieldReader r = top.child(ramps[i], "ramps[" + std::to_string(i) + "]");
    world.ramps.push_back({r.vec3("from"), r.vec3("to"), r.positive("width")});
  }
  return world;
}

WorldLayout loadWorldLayout(const std::filesystem::path& file) {
  return parseWorldLayout(readDataFile(file), file.filename().string());
}

}  // namespace vm
