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
  float corners[2][2];
  for (int c = 0; c < 2; ++c) {
    const char* name = c == 0 ? "min" : "max";
    const nlohmann::json& corner = footprint.member(name);
    if (!corner.is_array() || corner.size() != 2) footprint.fail(name, "expected [x, z]");
    for (std::size_t axis = 0; axis < 2; ++axis)
      corners[c][axis] = footprint.numberAt(corner[axis], name, data_limits::kMaxCoordinate, "expected [x, z]");
  }
  world.minX = corners[0][0];
  world.minZ = corners[0][1];
  world.maxX = corners[1][0];
  world.maxZ = corners[1][1];
  if (!(world.minX < world.maxX && world.minZ < world.maxZ)) footprint.fail("max", "must lie beyond min");

  const nlohmann::json& floors = top.array("floors");
  if (floors.empty()) top.fail("floors", "needs at least one floor");
  for (std::size_t i = 0; i < floors.size(); ++i) {
    const float y = top.numberAt(floors[i], "floors[" + std::to_string(i) + "]", data_limits::kMaxCoordinate);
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
