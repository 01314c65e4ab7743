#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "vehicles/CarBody.h"

namespace vm {

/// A level or world file that was refused. The message names the file, the
/// level and the field: "level-2-4.json: level 2-4: checkpoints[1].size: ...".
class LevelDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What an obstacle or a solid of the world is; it decides the drawn model. A plain box is what a file
/// that names no kind places.
enum class ObstacleKind { Box, ParkedCar, Cone, Barrier, Pillar, Wall, Bollard };

/// Every kind, in the order of the enumeration.
inline constexpr std::array<ObstacleKind, 7> kObstacleKinds = {
    ObstacleKind::Box,    ObstacleKind::ParkedCar, ObstacleKind::Cone,   ObstacleKind::Barrier,
    ObstacleKind::Pillar, ObstacleKind::Wall,      ObstacleKind::Bollard};

/// A kind's name in level and world files ("parked_car"), and the kind of a name (none for an unknown name).
std::string_view obstacleKindName(ObstacleKind kind);
std::optional<ObstacleKind> obstacleKindNamed(std::string_view name);
/// The size a kind is placed at when its file gives none (a parked car: its body's standing size).
Vec3 obstacleDefaultSize(ObstacleKind kind, CarBody body);

/// How a placed obstacle looks beyond its box: its kind, and for a parked car its body and paint.
struct ObstacleLook {
  ObstacleKind kind = ObstacleKind::Box;
  CarBody body = CarBody::Saloon;
  /// The paint a file stores for a parked car; without one the car gets one of the traffic colours.
  std::optional<Color> colour;
};

/// A box placed in the world: obstacles, checkpoint volumes, parking places, wake-up volumes.
struct PlacedBox {
  std::string name;
  /// The middle of the box.
  Vec3 position;
  /// Rotation about the vertical axis, degrees.
  float heading = 0;
  /// Full edge lengths; the collider of an obstacle of any kind is this box.
  Vec3 size{1, 1, 1};
  /// Read for obstacles and the world's solids only.
  ObstacleLook look{};
};

/// One AI traffic car of a level.
struct LevelTrafficCar {
  std::string name;
  Vec3 start;
  float heading = 0;
  /// Drive the route again from its first waypoint at its end.
  bool loop = false;
  float topSpeed = 20;
  float turnSpeed = 5;
  /// Radius within which a waypoint counts as reached.
  float distance = 2.5f;
  /// Drives from the start; otherwise it waits for the player in its wake-up volume.
  bool runnable = true;
  /// Waypoints in order; the first is the route's own position.
  std::vector<Vec3> route;
  std::optional<PlacedBox> wakeUp;
};

/// The content of one level slot: obstacles, checkpoint route, parking place and traffic.
struct LevelLayout {
  int mode = 0;
  int level = 0;
  std::vector<PlacedBox> obstacles;
  /// Checkpoint volumes in route order.
  std::vector<PlacedBox> checkpoints;
  PlacedBox parking;
  std::vector<LevelTrafficCar> traffic;
};

/// The format every level file carries, checked on load.
inline constexpr std::string_view kLevelFormat = "velmarsh-level";
inline constexpr int kLevelFormatVersion = 1;

/// Parses one level file's text; `fileName` names it in errors. Throws LevelDataError.
LevelLayout parseLevelLayout(std::string_view text, const std::string& fileName);
/// Reads and parses `file`. Throws LevelDataError.
LevelLayout loadLevelLayout(const std::filesystem::path& file);
/// The file of mode M, level L in `folder`: "level-M-L.json".
std::filesystem::path levelFile(const std::filesystem::path& folder, int mode, int level);
/// The thirty level files of a folder as loaded: one refused file disables only its own slot.
struct LevelSet {
  /// The levels that loaded, in level object order (mode 1 levels 1..10, then mode 2, then mode 3).
  std::vector<LevelLayout> levels;
  /// Why each other slot's file was refused, by (mode, level).
  std::map<std::pair<int, int>, std::string> refused;
};
/// Loads every level file of `folder`; never throws for a bad file.
LevelSet loadLevelSet(const std::filesystem::path& folder);

/// A level set kept between loads: each load reads the files again, and parses them again
/// only when what it read differs from what the kept set was parsed from (a text edited, a
/// file gone or refused differently), so an edited level is seen however close in time the
/// edit was to the last load.
class LevelSetCache {
 public:
  /// What `loadLevelSet(folder)` would give; valid until the next call.
  const LevelSet& load(const std::filesystem::path& folder);

  /// What reading one slot's file gave: its text, or why it could not be read.
  struct SlotRead {
    std::string text;
    std::string error;
    bool operator==(const SlotRead&) const = default;
  };

 private:
  std::vector<SlotRead> reads_;
  LevelSet set_;
};

}  // namespace vm
