#include <gtest/gtest.h>

#include "render/Window.h"
#include "render/WorldMesh.h"
#include "render/WorldRenderer.h"

namespace vm {
namespace {

WorldMesh carPark(float wallX) {
  WorldMesh mesh;
  mesh.addTriangle({-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {0.4f, 0.4f, 0.4f, 1});
  mesh.addBox(Mat4::translation({wallX, 1, 0}) * Mat4::scaling({0.3f, 2, 10}), {0.6f, 0.6f, 0.6f, 1});
  return mesh;
}

// Baking the car park's shadows is the costly part of a medium frame: it must happen once per car
// park, not again for what moves or for skid marks laid on the ground.
TEST(WorldRenderer, AtMediumTheStillCarParksShadowsAreBakedOnceUntilItChanges) {
  Window window(WindowSettings{.title = "bake", .width = 320, .height = 180, .fullScreen = false, .vsync = false});
  WorldRenderer renderer({RenderQuality::Medium, 1});
  const WorldView view{Mat4::lookAt({0, 5, -15}, {0, 0, 0}, Vec3::up()),
                       Mat4::perspective(60, 16.0f / 9, 0.3f, 1000),
                       {0, 5, -15},
                       {0, 0, 0}};
  for (int frame = 0; frame < 3; ++frame) {
    WorldMesh mesh = carPark(5);
    mesh.setMoving(true);
    mesh.addBox(Mat4::translation({static_cast<float>(frame), 0.8f, 0}) * Mat4::scaling({1.7f, 0.8f, 4}),
                {1, 0.8f, 0.1f, 1});  // a car driving past
    mesh.setMoving(false);
    for (int mark = 0; mark <= frame; ++mark)  // skid marks, more each frame
      mesh.addTriangle({0, 0.01f, 0.5f * mark}, {0, 0.01f, 0.5f * mark + 0.4f}, {0.1f, 0.01f, 0.5f * mark},
                       {0.1f, 0.1f, 0.1f, 1});
    renderer.draw(mesh, view, 320, 180);
  }
  EXPECT_EQ(renderer.bakes(), 1);
  renderer.draw(carPark(-5), view, 320, 180);  // another level's walls
  EXPECT_EQ(renderer.bakes(), 2);

  WorldRenderer high({RenderQuality::High, 0.5f});
  high.draw(carPark(5), view, 320, 180);
  EXPECT_EQ(high.bakes(), 0) << "high draws its shadows every frame instead";
}

}  // namespace
}  // namespace vm
