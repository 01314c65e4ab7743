/*
 * Turns the JSON text of a world file into a WorldLayout. loadWorldLayout() reads the file and
 * hands its text to parseWorldLayout(), which checks format and version before anything else.
 * Floors are read first, because the ground readers that follow check against world.floors or
 * repeat a rectangle for each entry. A broken rule ends in FieldReader::fail(), and the code after
 * each check relies on that call not returning.
 */
#include "scenes/WorldLayout.h"

#include "scenes/JsonFields.h"

namespace vm {

namespace {

/// A [x, z] pair of `reader`'s field `name`.
std::pair<float, float> readCorner(const FieldReader& reader, const char* name) {
  const nlohmann::json& corner = reader.member(name);
  // The shape is checked before corner[0] and corner[1] are touched, so a short array is reported
  // and not indexed past its end.
  if (!corner.is_array() || corner.size() != 2) reader.fail(name, "expected [x, z]");
  return {reader.numberAt(corner[0], name, data_limits::kMaxCoordinate, "expected [x, z]"),
          reader.numberAt(corner[1], name, data_limits::kMaxCoordinate, "expected [x, z]")};
}

/// Reads `min` and `max` corners into `patch`, refusing an empty rectangle.
void readRectangle(const FieldReader& reader, GroundPatch& patch) {
  std::tie(patch.minX, patch.minZ) = readCorner(reader, "min");
  std::tie(patch.maxX, patch.maxZ) = readCorner(reader, "max");
  // Both axes must grow strictly: x from 5 to 5 is refused even if z is fine. In this negated form
  // a NaN would be refused too, since its comparisons are false.
  if (!(patch.minX < patch.maxX && patch.minZ < patch.maxZ)) reader.fail("max", "must lie beyond min");
}

void readFloors(const FieldReader& top, WorldLayout& world) {
  const nlohmann::json& floors = top.array("floors");
  if (floors.empty()) top.fail("floors", "needs at least one floor");
  for (std::size_t i = 0; i < floors.size(); ++i) {
    const float y = top.numberAt(floors[i], "floors[" + std::to_string(i) + "]", data_limits::kMaxCoordinate);
    // Heights must rise strictly, so [0, 4, 4] fails at floors[2]. The first floor has nothing
    // below it to compare with.
    if (!world.floors.empty() && y <= world.floors.back())
      top.fail("floors[" + std::to_string(i) + "]", "floors must be listed from the lowest up");
    world.floors.push_back(y);
  }
}

void readGrounds(const FieldReader& top, WorldLayout& world) {
  const nlohmann::json& grounds = top.array("grounds");
  for (std::size_t i = 0; i < grounds.size(); ++i) {
    const FieldReader g = top.child(grounds[i], "grounds[" + std::to_string(i) + "]");
    GroundPatch patch;
    patch.name = g.has("name") ? g.text("name") : "Ground";
    const int floor = g.integer("floor");
    // With three floors, 0 to 2 pass and 3 is refused. Past this check the cast keeps the value,
    // and the patch's floor is a valid index into world.floors.
    if (floor < 0 || static_cast<std::size_t>(floor) >= world.floors.size())
      g.fail("floor", "must name one of the " + std::to_string(world.floors.size()) + " floors");
    patch.floor = static_cast<std::size_t>(floor);
    readRectangle(g, patch);
    world.grounds.push_back(patch);
  }
}

/// Version 1: every floor covers the one footprint.
void readFootprintFloors(const FieldReader& top, WorldLayout& world) {
  GroundPatch footprint;
  readRectangle(top.child(top.member("footprint"), "footprint"), footprint);
  // One patch is reused: push_back copies it, and only the name and floor change between rounds.
  // Two floors give Floor0 and Floor1 with the same rectangle.
  for (std::size_t i = 0; i < world.floors.size(); ++i) {
    footprint.name = "Floor" + std::to_string(i);
    footprint.floor = i;
    world.grounds.push_back(footprint);
  }
}

std::vector<PlacedBox> readOptionalBoxes(const FieldReader& top, const std::string& field, const std::string& name) {
  return top.has(field) ? readPlacedBoxes(top, field, name) : std::vector<PlacedBox>{};
}

}  // namespace

WorldLayout parseWorldLayout(std::string_view text, const std::string& fileName) {
  const nlohmann::json doc = parseDataFile(text, fileName);
  const std::string where = fileName + ": world";
  const FieldReader top(doc, "", where);
  // Tested before the version, so that a file of another kind is refused as such and not for its
  // version number.
  if (top.text("format") != "velmarsh-world") top.fail("format", "expected \"velmarsh-world\"");
  const int version = top.integer("version");
  if (version != 1 && version != kWorldFormatVersion)
    top.fail("version", "version " + std::to_string(version) + " is not supported (this build reads 1 and " +
                            std::to_string(kWorldFormatVersion) + ")");

  WorldLayout world;
  readFloors(top, world);
  // The version alone picks the reader: a "footprint" in a version 2 file or "grounds" in a
  // version 1 file is not looked at.
  if (version == 1)
    readFootprintFloors(top, world);
  else
    readGrounds(top, world);
  const nlohmann::json& ramps = top.array("ramps");
  for (std::size_t i = 0; i < ramps.size(); ++i) {
    const FieldReader r = top.child(ramps[i], "ramps[" + std::to_string(i) + "]");
    world.ramps.push_back({r.vec3("from"), r.vec3("to"), r.positive("width")});
  }
  // Solids are optional like kerbs and markings, but go through readObstacles() where those two
  // use readPlacedBoxes().
  world.solids = top.has("solids") ? readObstacles(top, "solids", "Wall") : std::vector<PlacedBox>{};
  world.kerbs = readOptionalBoxes(top, "kerbs", "Kerb");
  world.markings = readOptionalBoxes(top, "markings", "Marking");
  return world;
}

WorldLayout loadWorldLayout(const std::filesystem::path& file) {
  // Only the last part of the path goes into error messages: data/town.json is reported as
  // "town.json: world".
  return parseWorldLayout(readDataFile(file, data_limits::kMaxWorldFileBytes, "a world file"),
                          file.filename().string());
}

}  // namespace vm
