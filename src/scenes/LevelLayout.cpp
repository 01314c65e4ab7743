/*
 * Reads level files into layouts in two stages, first the text of every slot and then the parsing,
 * so that the cache can compare texts and skip the second stage when nothing changed. Parsing
 * reports a refusal by throwing LevelDataError; the folder loaders catch it slot by slot and the
 * single-file functions let it through. Both stages walk modes and levels in the same nested
 * order, and a read is matched to its slot by position alone. One table of kinds serves the name
 * lookups and the default sizes.
 */
#include "scenes/LevelLayout.h"

#include <array>

#include <nlohmann/json.hpp>

#include "scenes/JsonFields.h"
#include "state/LevelTable.h"
#include "state/Tags.h"

namespace vm {

using nlohmann::json;

namespace {

struct KindEntry {
  ObstacleKind kind;
  std::string_view name;
  /// Size when the file gives none; a parked car takes its body's.
  Vec3 defaultSize;
};

// Rows must stay in the order of ObstacleKind, because the enumeration value is used as the row
// index: Cone has value 2 and is found at row 2. The size in the parked car's row is passed over
// by obstacleDefaultSize, which asks the body instead.
constexpr std::array<KindEntry, 7> kKinds = {{{ObstacleKind::Box, "box", {1, 1, 1}},
                                              {ObstacleKind::ParkedCar, "parked_car", {1.8f, 1.45f, 4.6f}},
                                              {ObstacleKind::Cone, "cone", {0.4f, 0.7f, 0.4f}},
                                              {ObstacleKind::Barrier, "barrier", {2.5f, 1.1f, 0.4f}},
                                              {ObstacleKind::Pillar, "pillar", {0.6f, 3, 0.6f}},
                                              {ObstacleKind::Wall, "wall", {6, 2, 0.3f}},
                                              {ObstacleKind::Bollard, "bollard", {0.25f, 1, 0.25f}}}};

LevelTrafficCar readTraffic(const FieldReader& r) {
  LevelTrafficCar car;
  car.name = r.text("name");
  car.start = r.vec3("start");
  car.heading = r.has("heading") ? r.number("heading", data_limits::kMaxHeading) : 0.0f;
  const std::string loop = r.text("loop");
  if (loop != "Yes" && loop != "No") r.fail("loop", "expected \"Yes\" or \"No\"");
  car.loop = loop == "Yes";
  car.topSpeed = r.positive("topSpeed", data_limits::kMaxSpeed);
  car.turnSpeed = r.positive("turnSpeed", data_limits::kMaxSpeed);
  car.distance = r.positive("distance");
  car.runnable = r.flag("runnable");
  const json& route = r.array("route");
  if (route.size() < 2) r.fail("route", "needs at least 2 waypoints");
  for (std::size_t i = 0; i < route.size(); ++i)
    car.route.push_back(r.vec3At(route[i], "route[" + std::to_string(i) + "]"));
  // An explicit null counts the same as a missing field. A car that drives from the start may
  // still carry a volume.
  if (r.has("wakeUp") && !r.member("wakeUp").is_null())
    car.wakeUp = readPlacedBox(r.child(r.member("wakeUp"), "wakeUp"), "StartCar");
  if (!car.runnable && !car.wakeUp) r.fail("wakeUp", "a car that does not drive from the start needs a wake-up volume");
  return car;
}

}  // namespace

std::string_view obstacleKindName(ObstacleKind kind) { return kKinds[static_cast<std::size_t>(kind)].name; }

// The match is exact and case-sensitive: "parked_car" is found, "Parked_Car" gives nullopt.
std::optional<ObstacleKind> obstacleKindNamed(std::string_view name) {
  for (const KindEntry& e : kKinds)
    if (e.name == name) return e.kind;
  return std::nullopt;
}

Vec3 obstacleDefaultSize(ObstacleKind kind, CarBody body) {
  return kind == ObstacleKind::ParkedCar ? carBodyStandingSize(body)
                                         : kKinds[static_cast<std::size_t>(kind)].defaultSize;
}

LevelLayout parseLevelLayout(std::string_view text, const std::string& fileName) {
  const nlohmann::json doc = parseDataFile(text, fileName);
  // Not const, because the level is added once mode and level have passed their range checks; the
  // object count error below then names both file and level.
  std::string where = fileName;
  const FieldReader top(doc, "", where);
  // Format comes first and version second, so a file of another kind is refused for what it is and
  // not for the first field it happens to lack.
  if (top.text("format") != kLevelFormat) top.fail("format", "expected \"" + std::string(kLevelFormat) + "\"");
  const int version = top.integer("version");
  if (version != kLevelFormatVersion)
    top.fail("version", "version " + std::to_string(version) + " is not supported (this build reads " +
                            std::to_string(kLevelFormatVersion) + ")");

  LevelLayout layout;
  layout.mode = top.integer("mode");
  layout.level = top.integer("level");
  if (layout.mode < 1 || layout.mode > 3) top.fail("mode", "must be 1 to 3");
  if (layout.level < 1 || layout.level > kLevelsPerMode)
    top.fail("level", "must be 1 to " + std::to_string(kLevelsPerMode));
  where = fileName + ": level " + std::to_string(layout.mode) + "-" + std::to_string(layout.level);

  layout.obstacles = readObstacles(top, "obstacles", tags::kObstacle);
  layout.checkpoints = readPlacedBoxes(top, "checkpoints", "CheckPoint");
  if (layout.checkpoints.size() < 2) top.fail("checkpoints", "a route needs at least 2 checkpoints");
  layout.parking = readPlacedBox(top.child(top.member("parking"), "parking"), tags::kParkingPlace);
  const json& traffic = top.array("traffic");
  for (std::size_t i = 0; i < traffic.size(); ++i)
    layout.traffic.push_back(readTraffic(top.child(traffic[i], "traffic[" + std::to_string(i) + "]")));
  // The 1 is the parking place, and each traffic car adds itself and its waypoints. Ten obstacles,
  // three checkpoints and one car with four waypoints make 10 + 3 + 1 + 5 = 19. A level exactly at
  // the limit is accepted.
  std::size_t objects = layout.obstacles.size() + layout.checkpoints.size() + 1;
  for (const LevelTrafficCar& car : layout.traffic) objects += 1 + car.route.size();
  if (objects > data_limits::kMaxObjectsPerLevel)
    throw LevelDataError(where + ": places " + std::to_string(objects) + " objects, more than the " +
                         std::to_string(data_limits::kMaxObjectsPerLevel) + " a level may hold");
  return layout;
}

LevelLayout loadLevelLayout(const std::filesystem::path& file) {
  return parseLevelLayout(readDataFile(file, data_limits::kMaxLevelFileBytes, "a level file"),
                          file.filename().string());
}

// An empty folder yields the bare file name, which parseSlots relies on for its error messages.
std::filesystem::path levelFile(const std::filesystem::path& folder, int mode, int level) {
  return folder / ("level-" + std::to_string(mode) + "-" + std::to_string(level) + ".json");
}

namespace {

using SlotRead = LevelSetCache::SlotRead;

/// Every slot's file of `folder`, in level object order.
std::vector<SlotRead> readSlots(const std::filesystem::path& folder) {
  // A file that cannot be read still gets an entry, holding the reason, so positions keep matching
  // slots: with ten levels to a mode, level 2-4 is entry 13.
  std::vector<SlotRead> reads;
  for (int mode = 1; mode <= kModes; ++mode) {
    for (int level = 1; level <= kLevelsPerMode; ++level) {
      SlotRead read;
      try {
        read.text = readDataFile(levelFile(folder, mode, level), data_limits::kMaxLevelFileBytes, "a level file");
      } catch (const LevelDataError& ex) {
        read.error = ex.what();
      }
      reads.push_back(std::move(read));
    }
  }
  return reads;
}

// Expects the full list from readSlots, since the iterator advances once per slot without looking
// for the end.
LevelSet parseSlots(const std::vector<SlotRead>& reads) {
  LevelSet set;
  auto read = reads.begin();
  for (int mode = 1; mode <= kModes; ++mode) {
    for (int level = 1; level <= kLevelsPerMode; ++level, ++read) {
      const std::string fileName = levelFile({}, mode, level).string();
      try {
        // Rethrown inside the try so that unreadable files and badly formed ones reach `refused`
        // through the same handler.
        if (!read->error.empty()) throw LevelDataError(read->error);
        LevelLayout layout = parseLevelLayout(read->text, fileName);
        // The file name decides the slot and the content must agree. A copy of level-1-3.json
        // saved as level-1-4.json is refused, so no level can appear twice in the set.
        if (layout.mode != mode || layout.level != level)
          throw LevelDataError(fileName + ": holds level " + std::to_string(layout.mode) + "-" +
                               std::to_string(layout.level) + ", expected " + std::to_string(mode) + "-" +
                               std::to_string(level));
        set.levels.push_back(std::move(layout));
      } catch (const LevelDataError& ex) {
        set.refused[{mode, level}] = ex.what();
      }
    }
  }
  return set;
}

}  // namespace

LevelSet loadLevelSet(const std::filesystem::path& folder) { return parseSlots(readSlots(folder)); }

// The first call parses because the kept reads start out empty while readSlots returns an entry
// for every slot. Only what was read is compared, not the folder's path. The set is replaced
// before the reads, so an exception out of parsing leaves both as they were and the next call
// tries again.
const LevelSet& LevelSetCache::load(const std::filesystem::path& folder) {
  std::vector<SlotRead> reads = readSlots(folder);
  if (reads != reads_) {
    set_ = parseSlots(reads);
    reads_ = std::move(reads);
  }
  return set_;
}

}  // namespace vm
