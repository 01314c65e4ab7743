/*
 * Builds a small traffic scene from constants alone, using the shared route and car builders, so
 * it needs no level data.
 */
#include "scenes/TrafficTestScene.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PlaneCollider.h"
#include "rewind/TimeKeeper.h"
#include "state/Tags.h"

namespace vm {

SceneObject& addGround(Scene& scene) {
  SceneObject& ground = scene.createObject("Ground");
  ground.addComponent<PlaneCollider>();
  return ground;
}

void registerTrafficTestScene(Engine& engine) {
  engine.registerScene("TrafficTest", [](Scene& scene) {
    addGround(scene);
    // A loop of eight waypoints on a circle of 25 m, driven clockwise seen from above.
    std::vector<Vec3> loop;
    constexpr float kRadius = 25;
    for (int i = 0; i < 8; ++i) {
      // Sine goes to x and cosine to z, so waypoint 0 is at (0, 0, 25) and waypoint 2 at (25, 0,
      // 0).
      const float angle = static_cast<float>(i) * 45.0f * kDegToRad;
      loop.push_back({kRadius * std::sin(angle), 0, kRadius * std::cos(angle)});
    }
    SceneObject& route = addRoute(scene, "AIPath", loop);

    TrafficCarPlan ai;
    // This is waypoint 6, at 270 degrees; the default heading of 0 faces +Z, along the loop's
    // direction there.
    ai.position = {-kRadius, 0, 0};
    ai.route = &route;
    ai.loop = AICarDriving::Loop::Yes;
    addTrafficCar(scene, ai);

    CarPlan player;
    player.name = "PlayerCar";
    player.tag = tags::kPlayer;
    // Inside the circle, 17 m from the nearest waypoint.
    player.position = {0, 0, -8};
    player.withController = true;
    buildCar(scene, player).car->addComponent<TimeKeeper>();
  });
}

}  // namespace vm
