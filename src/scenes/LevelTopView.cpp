/*
 * Draws a level as a small picture by measuring the area its things cover, choosing one scale that
 * fits it, and painting flat shapes onto a pixel canvas. Shapes are given in metres; the canvas
 * alone converts between metres and pixels, through its lower corner and its step. Later shapes
 * cover earlier ones, so the order of the drawing calls decides what stays visible.
 */
#include "scenes/LevelTopView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "scenes/LevelLayout.h"

namespace vm {

namespace {

using Rgba = std::array<std::uint8_t, 4>;

/// Metres of ground shown around the level's own things.
constexpr float kMargin = 6;
/// A traffic car seen from above, metres across and along.
constexpr float kCarWidth = 1.9f, kCarLength = 4.3f;

class Canvas {
 public:
  Canvas(int width, int height, float minX, float minZ, float metresPerPixel)
      : width_(width),
        height_(height),
        minX_(minX),
        minZ_(minZ),
        step_(metresPerPixel),
        pixels_(static_cast<std::size_t>(width) * height * 4) {}

  void fill(Rgba colour) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(colour.begin(), colour.end(), pixels_.begin() + i);
  }
  /// A box turned by `heading` (degrees, 0 along +Z, 90 along +X), `across` by `along` metres.
  void box(float x, float z, float heading, float across, float along, Rgba colour) {
    // The heading becomes the unit vector (fx, fz) along the box: 0 degrees gives (0, 1) and 90
    // gives (1, 0).
    const float a = heading * std::numbers::pi_v<float> / 180;
    const float fx = std::sin(a), fz = std::cos(a);
    // Half the diagonal, which encloses the box at any heading; a box of 3 by 4 metres reaches
    // 2.5.
    const float reach = std::hypot(across, along) / 2;
    forPixelsNear(
        x, z, reach,
        [&](float px, float pz) {
          const float dx = px - x, dz = pz - z;
          // Both offsets are measured in the box's own axes, first across and then along. At 90
          // degrees the first becomes |dz| and the second |dx|.
          return std::abs(dx * fz - dz * fx) <= across / 2 && std::abs(dx * fx + dz * fz) <= along / 2;
        },
        colour);
  }
  void disc(float x, float z, float radius, Rgba colour) {
    forPixelsNear(
        x, z, radius, [&](float px, float pz) { return std::hypot(px - x, pz - z) <= radius; }, colour);
  }
  // Callable on an expiring canvas only, because it moves the pixels out.
  Texture picture(std::string name) && {
    return Texture{std::move(name), width_, height_,
                   std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels_))};
  }

 private:
  // Visits a window of pixels clamped to the picture and colours those whose centre passes
  // `inside`. The window may be a little too large, as the casts truncate and the upper bounds add
  // one; the test makes the exact decision.
  template <class Inside>
  void forPixelsNear(float x, float z, float reach, Inside inside, Rgba colour) {
    const int c0 = std::max(0, static_cast<int>((x - reach - minX_) / step_));
    const int c1 = std::min(width_ - 1, static_cast<int>((x + reach - minX_) / step_) + 1);
    // Rows run top first, and north (+Z) is up.
    const int r0 = std::max(0, static_cast<int>(height_ - 1 - (z + reach - minZ_) / step_));
    const int r1 = std::min(height_ - 1, static_cast<int>(height_ - (z - reach - minZ_) / step_) + 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        // Rows count down while z counts up. With 260 rows, a step of 0.5 and minZ 0, row 259 is
        // centred at z 0.25 and row 0 at 129.75.
        const float px = minX_ + (c + 0.5f) * step_, pz = minZ_ + (height_ - 1 - r + 0.5f) * step_;
        if (inside(px, pz))
          std::copy(colour.begin(), colour.end(), pixels_.begin() + (static_cast<std::size_t>(r) * width_ + c) * 4);
      }
  }

  int width_, height_;
  float minX_, minZ_, step_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace

Texture levelTopView(const LevelLayout& level, int width, int height) {
  // Starting from the parking place gives valid bounds even when every list is empty. Only middles
  // are taken, not sizes.
  float minX = level.parking.position.x, maxX = minX, minZ = level.parking.position.z, maxZ = minZ;
  auto take = [&](const Vec3& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  };
  for (const PlacedBox& b : level.checkpoints) take(b.position);
  for (const PlacedBox& b : level.obstacles) take(b.position);
  for (const LevelTrafficCar& car : level.traffic) take(car.start);
  minX -= kMargin, maxX += kMargin, minZ -= kMargin, maxZ += kMargin;
  // The larger ratio fits both directions at one scale. For 60 by 52 metres in 390 by 260 pixels,
  // the ratios are about 0.15 and 0.2; at 0.2 the picture spans 78 metres, and the spare 18 are
  // split evenly left and right. The margins keep the step above zero.
  const float step = std::max((maxX - minX) / width, (maxZ - minZ) / height);
  // Centre the area in the picture.
  minX -= (width * step - (maxX - minX)) / 2;
  minZ -= (height * step - (maxZ - minZ)) / 2;

  Canvas canvas(width, height, minX, minZ, step);
  canvas.fill({46, 52, 60, 255});
  for (const PlacedBox& b : level.obstacles)
    canvas.box(b.position.x, b.position.z, b.heading, b.size.x, b.size.z, {150, 140, 125, 255});
  for (const LevelTrafficCar& car : level.traffic)
    canvas.box(car.start.x, car.start.z, car.heading, kCarWidth, kCarLength, {200, 60, 50, 255});
  const PlacedBox& p = level.parking;
  canvas.box(p.position.x, p.position.z, p.heading, p.size.x, p.size.z, {250, 205, 40, 255});
  // At least 1.2 metres, and never under three pixels, so marks stay visible on large levels.
  const float mark = std::max(1.2f, 3 * step);
  // Runs backwards so that the first checkpoint is painted last and its green stays on top where
  // marks overlap.
  for (std::size_t i = level.checkpoints.size(); i-- > 0;) {
    const Vec3& c = level.checkpoints[i].position;
    canvas.disc(c.x, c.z, mark, i == 0 ? Rgba{60, 200, 80, 255} : Rgba{240, 150, 40, 255});
  }
  return std::move(canvas).picture("LevelTopView-" + std::to_string(level.mode) + "-" + std::to_string(level.level));
}

}  // namespace vm
