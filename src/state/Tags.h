#pragma once

/// The catalogue of the scene tags the game sets and compares. Game code names
/// tags only through these constants, never by spelling them out; scenes built
/// from data carry the same texts.
namespace vm::tags {

/// The camera object that carries the play area and the car camera.
inline constexpr char kMainCamera[] = "MainCamera";
/// The player's cars.
inline constexpr char kPlayer[] = "Player";
/// AI traffic cars.
inline constexpr char kAICar[] = "AICar";
/// Anything whose touch is a crash.
inline constexpr char kObstacle[] = "Obstacle";
/// The one checkpoint volume to drive through next.
inline constexpr char kCheckPoint[] = "CheckPoint";
/// The level's parking place.
inline constexpr char kParkingPlace[] = "ParkingPlace";
/// Everything else, and a checkpoint that is only shown ahead.
inline constexpr char kUntagged[] = "Untagged";

}  // namespace vm::tags
