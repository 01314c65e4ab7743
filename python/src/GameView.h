#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vm {

class Engine;

/// The parts of an observation that cost ray casts, and their size; off when 0.
struct ViewSettings {
  /// Rays cast level with the car, evenly round it, the first straight ahead.
  int rays = 0;
  /// Metres a ray reaches; it reads that when it meets nothing.
  float rayLength = 20;
  /// Cells along each side of the square occupancy grid around the car (0: none).
  int gridSize = 0;
  /// Edge of one grid cell, metres.
  float gridCell = 0.5f;
};

/// Lengths of the fixed parts of an observation.
inline constexpr std::size_t kCarValues = 9;
inline constexpr std::size_t kGoalValues = 9;
inline constexpr std::size_t kGoalVectorValues = 4;

/// What the player's car sees of its level at one moment.
///
/// `car`: x, y, z (metres), heading as a unit vector (x, z), forward and
/// sideways (to the right) speed (m/s), turn rate about the vertical (rad/s),
/// and 1 when the gearbox is in reverse, else 0.
///
/// `goal`, the next checkpoint or, once all are passed, the parking place: x, y, z;
/// its offset from the car to the car's right and ahead (metres); the heading it
/// asks for as a unit vector (x, z) and the tolerance either side (degrees, 180 when
/// any heading will do); 0 for a checkpoint, 1 for the parking place.
///
/// `achievedGoal` and `desiredGoal`: x, z and the heading vector (x, z) of the car and
/// of the goal, the pair a goal-conditioned learner compares.
struct GameView {
  std::array<float, kCarValues> car{};
  std::array<float, kGoalValues> goal{};
  std::array<float, kGoalVectorValues> achievedGoal{};
  std::array<float, kGoalVectorValues> desiredGoal{};
  float headingTolerance = 180;
  /// Metres to the nearest wall, obstacle or car along each ray.
  std::vector<float> rays;
  /// Row by row from the farthest ahead, left to right, the car in the middle: 1 where
  /// the car cannot go straight (an obstacle or traffic on the cell, no floor or a step
  /// of more than `kGridStep` metres there, or a wall, obstacle or car on the straight
  /// line from the car to the cell's middle).
  std::vector<std::uint8_t> grid;
};

/// Height difference from the floor under the car beyond which a grid cell counts as blocked, metres.
inline constexpr float kGridStep = 0.75f;

/// Reads the view of the player's car in the loaded play scene; all zeros without one.
GameView viewOf(Engine& engine, const ViewSettings& settings);

}  // namespace vm
