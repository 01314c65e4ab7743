#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"
#include "scenes/LevelLayout.h"

namespace vm {

/// A straight ramp between two floors: from the centre of its low edge to the centre of its high edge.
struct Ramp {
  Vec3 from;
  Vec3 to;
  float width = 6;
};

/// A flat rectangle of drivable ground at one floor's height: a street, a deck, a landing.
struct GroundPatch {
  std::string name;
  /// Index into `WorldLayout::floors`.
  std::size_t floor = 0;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

/// The play scene's fixed surroundings: ground patches on the floors the cars
/// start on, the ramps between floors, solid furniture (walls, pillars, lamp
/// posts) that counts as an obstacle, kerbs the wheels roll over, and painted
/// marks that only show.
struct WorldLayout {
  /// Heights of the floors' top surfaces, lowest first.
  std::vector<float> floors;
  std::vector<GroundPatch> grounds;
  std::vector<Ramp> ramps;
  std::vector<PlacedBox> solids;
  std::vector<PlacedBox> kerbs;
  std::vector<PlacedBox> markings;
};

/// The world format's newest version; version 1 (every floor over one footprint) still reads.
inline constexpr int kWorldFormatVersion = 2;

/// Parses the world file's text; `fileName` names it in errors. Throws LevelDataError.
WorldLayout parseWorldLayout(std::string_view text, const std::string& fileName);
WorldLayout loadWorldLayout(const std::filesystem::path& file);

}  // namespace vm
