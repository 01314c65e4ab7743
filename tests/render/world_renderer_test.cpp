#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "WindowSession.h"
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
// park, not again for what moves or for skid marks laid on the ground, which the kept car park's
// mesh takes in every frame after emptying only its moving layer.
TEST(WorldRenderer, AtMediumTheStillCarParksShadowsAreBakedOnceUntilItChanges) {
  Window window(WindowSettings{.title = "bake", .width = 320, .height = 180, .fullScreen = false, .vsync = false});
  WorldRenderer renderer({RenderQuality::Medium, 1});
  const WorldView view{Mat4::lookAt({0, 5, -15}, {0, 0, 0}, Vec3::up()),
                       Mat4::perspective(60, 16.0f / 9, 0.3f, 1000),
                       {0, 5, -15},
                       {0, 0, 0}};
  WorldMesh mesh = carPark(5);
  for (int frame = 0; frame < 3; ++frame) {
    mesh.clearMoving();
    mesh.setMoving(true);
    mesh.addBox(Mat4::translation({static_cast<float>(frame), 0.8f, 0}) * Mat4::scaling({1.7f, 0.8f, 4}),
                {1, 0.8f, 0.1f, 1});           // a car driving past
    for (int mark = 0; mark <= frame; ++mark)  // skid marks, more each frame
      mesh.addTriangle({0, 0.01f, 0.5f * mark}, {0, 0.01f, 0.5f * mark + 0.4f}, {0.1f, 0.01f, 0.5f * mark},
                       {0.1f, 0.1f, 0.1f, 1});
    mesh.setMoving(false);
    renderer.draw(mesh, view, 320, 180);
  }
  EXPECT_EQ(renderer.bakes(), 1);
  mesh.addBox(Mat4::translation({-8, 1, 0}), {0.6f, 0.6f, 0.6f, 1});  // the same car park, a wall more
  renderer.draw(mesh, view, 320, 180);
  EXPECT_EQ(renderer.bakes(), 2);
  renderer.draw(carPark(-5), view, 320, 180);  // another level's walls
  EXPECT_EQ(renderer.bakes(), 3);

  WorldRenderer high({RenderQuality::High, 0.5f});
  high.draw(carPark(5), view, 320, 180);
  EXPECT_EQ(high.bakes(), 0) << "high draws its shadows every frame instead";
}

// Medium and high draw the camera's depth first and then light only the nearest surface of each pixel;
// were the two passes to place a corner differently by a hair, the lit pass would find no depth equal to
// its own there and leave the sky's colour showing through the ground. Low draws in one pass.
TEST(WorldRenderer, AtEveryQualityTheGroundUnderTheCameraCoversEveryPixel) {
  constexpr int kWidth = 320, kHeight = 180;
  Window window(
      WindowSettings{.title = "cover", .width = kWidth, .height = kHeight, .fullScreen = false, .vsync = false});
  const WorldView down{Mat4::lookAt({0, 12, -6}, {0, 0, 2}, Vec3::up()),
                       Mat4::perspective(60, 16.0f / 9, 0.3f, 1000),
                       {0, 12, -6},
                       {0, 0, 2}};
  const auto horizon = [](float c) { return static_cast<int>(std::lround(c * 255)); };
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("cover-" + std::to_string(::getpid()) + ".png");
  for (RenderQuality quality : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High}) {
    WorldRenderer renderer({quality, 1});
    WorldMesh mesh = carPark(3);
    // A street wider than the view reaches, under the car park's ground.
    mesh.addTriangle({-400, -0.01f, -400}, {-400, -0.01f, 400}, {400, -0.01f, 400}, {0.3f, 0.3f, 0.3f, 1});
    mesh.addTriangle({-400, -0.01f, -400}, {400, -0.01f, 400}, {400, -0.01f, -400}, {0.3f, 0.3f, 0.3f, 1});
    renderer.draw(mesh, down, kWidth, kHeight);
    std::string error;
    ASSERT_TRUE(window.writeScreenshot(file, error)) << error;
    window.swap();
    const test::Picture picture = test::readPicture(file);
    int skyPixels = 0;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
      skyPixels += std::abs(picture.rgba[i] - horizon(WorldRenderer::kHorizon[0])) <= 2 &&
                   std::abs(picture.rgba[i + 1] - horizon(WorldRenderer::kHorizon[1])) <= 2 &&
                   std::abs(picture.rgba[i + 2] - horizon(WorldRenderer::kHorizon[2])) <= 2;
    EXPECT_EQ(skyPixels, 0) << "quality " << static_cast<int>(quality);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace vm
