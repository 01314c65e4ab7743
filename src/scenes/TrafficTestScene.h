#pragma once

#include "scenes/TrafficCarBuilder.h"

namespace vm {

class Engine;
class Scene;
class SceneObject;

/// Wide flat ground at height 0, a static plane.
SceneObject& addGround(Scene& scene);

/// Registers "TrafficTest": flat ground, one AI car "AICar" looping a route of
/// eight waypoints, and the player's car "PlayerCar" tagged "Player" beside it.
void registerTrafficTestScene(Engine& engine);

}  // namespace vm
