#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Vec3.h"
#include "scenes/LevelLayout.h"

namespace vm {

/// Sanity limits of the level and world files. A value beyond them is a broken
/// file, never a level: the whole play area fits well inside them.
namespace data_limits {
/// Farthest any position or extent may reach from the world's origin, metres (±10 km).
inline constexpr double kMaxCoordinate = 10'000;
/// Largest heading, degrees (ten turns either way).
inline constexpr double kMaxHeading = 3'600;
/// Largest speed or turn rate of a traffic car (metres or degrees per second).
inline constexpr double kMaxSpeed = 1'000;
/// Most entries one list of a file may hold.
inline constexpr std::size_t kMaxListLength = 2'000;
/// Most objects one level may place in all: obstacles, checkpoints, cars and their waypoints.
inline constexpr std::size_t kMaxObjectsPerLevel = 5'000;
/// Largest level file, bytes: room for the most objects a level may place, written out loosely.
inline constexpr std::uintmax_t kMaxLevelFileBytes = 2 * 1024 * 1024;
/// Largest world file, bytes.
inline constexpr std::uintmax_t kMaxWorldFileBytes = 8 * 1024 * 1024;
}  // namespace data_limits

/// Parses a data file's text; a syntax error or a number beyond the double range
/// is refused naming the file.
nlohmann::json parseDataFile(std::string_view text, const std::string& fileName);
/// The whole text of a data file of at most `byteLimit` bytes (`kind` names it in
/// the refusal); a folder, a FIFO, a device, a larger file or one that cannot be read
/// is refused naming it.
std::string readDataFile(const std::filesystem::path& file, std::uintmax_t byteLimit, const std::string& kind);

/// Reads fields of one JSON object and reports failures with the field's full path.
class FieldReader {
 public:
  FieldReader(const nlohmann::json& node, std::string path, const std::string& where)
      : node_(node), path_(std::move(path)), where_(where) {}

  /// Throws LevelDataError naming the file, the level and the field.
  [[noreturn]] void fail(const std::string& field, const std::string& reason) const;

  const nlohmann::json& member(const std::string& field) const;
  bool has(const std::string& field) const { return node_.is_object() && node_.contains(field); }

  /// A whole number that fits 32 bits.
  int integer(const std::string& field) const;
  /// A number within ±limit (by default any finite 32-bit float).
  float number(const std::string& field, double limit = kFloatLimit) const;
  /// `v` (an entry of `field`) as a float when it is a number within ±limit.
  float numberAt(const nlohmann::json& v, const std::string& field, double limit,
                 const char* expected = "expected a number") const;
  /// A number greater than 0 and at most `limit`.
  float positive(const std::string& field, double limit = data_limits::kMaxCoordinate) const;
  bool flag(const std::string& field) const;
  std::string text(const std::string& field) const;
  /// A position or extent, each component within ±10 km.
  Vec3 vec3(const std::string& field) const { return vec3At(member(field), field); }
  Vec3 vec3At(const nlohmann::json& v, const std::string& field) const;
  /// A list of at most `data_limits::kMaxListLength` entries.
  const nlohmann::json& array(const std::string& field) const;
  FieldReader child(const nlohmann::json& node, const std::string& field) const { return {node, join(field), where_}; }

  /// The largest magnitude a 32-bit float holds.
  static constexpr double kFloatLimit = 3.4028234663852886e38;

 private:
  std::string join(const std::string& field) const;

  const nlohmann::json& node_;
  std::string path_;
  const std::string& where_;
};

/// A placed box of `reader`: "name" (else `defaultName`), "position", "heading" (else 0) and "size".
PlacedBox readPlacedBox(const FieldReader& reader, const std::string& defaultName);
/// An obstacle of `reader`: a placed box with an optional "kind" (else "box"), whose "size" may be left
/// out for any kind but "box"; a "parked_car" may also give its "body" (else the one nearest its
/// length) and its "colour" ("#rrggbb").
PlacedBox readObstacle(const FieldReader& reader, const std::string& defaultName);
/// Every obstacle of the list `field` of `reader`.
std::vector<PlacedBox> readObstacles(const FieldReader& reader, const std::string& field,
                                     const std::string& defaultName);
/// Every placed box of the list `field` of `reader`.
std::vector<PlacedBox> readPlacedBoxes(const FieldReader& reader, const std::string& field,
                                       const std::string& defaultName);

}  // namespace vm
