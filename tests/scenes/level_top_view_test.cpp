#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

#include "scenes/LevelLayout.h"
#include "scenes/LevelTopView.h"

namespace vm {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(VELMARSH_SOURCE_DIR) / "assets" / "levels";

/// The middle of the pixels of one colour, in columns and rows; (-1, -1) when there are none.
std::pair<double, double> centreOf(const Texture& picture, std::array<std::uint8_t, 3> colour) {
  double columns = 0, rows = 0, count = 0;
  for (int r = 0; r < picture.height; ++r)
    for (int c = 0; c < picture.width; ++c) {
      const std::uint8_t* p = picture.pixels->data() + (static_cast<std::size_t>(r) * picture.width + c) * 4;
      if (p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2]) columns += c, rows += r, ++count;
    }
  return count ? std::pair{columns / count, rows / count} : std::pair{-1.0, -1.0};
}

// North up and east right, as the levels' own pictures are drawn: the parking place and the
// first checkpoint lie in the picture as they lie on the ground.
TEST(LevelTopView, ShowsTheParkingPlaceAndTheFirstCheckpointWhereTheyLieNorthUp) {
  for (const auto& [mode, level] : {std::pair{1, 1}, std::pair{2, 7}, std::pair{3, 10}}) {
    const LevelLayout layout = loadLevelLayout(levelFile(kLevels, mode, level));
    const Texture picture = levelTopView(layout, 180, 120);
    ASSERT_TRUE(picture.hasPixels());
    ASSERT_EQ(picture.pixels->size(), 180u * 120u * 4u);
    const auto parking = centreOf(picture, {250, 205, 40});
    const auto first = centreOf(picture, {60, 200, 80});
    ASSERT_GE(parking.first, 0) << "the parking place is drawn, level " << mode << "-" << level;
    ASSERT_GE(first.first, 0) << "the first checkpoint is drawn";
    const Vec3 p = layout.parking.position, c = layout.checkpoints.front().position;
    if (std::abs(p.x - c.x) > 3) {
      EXPECT_EQ(parking.first > first.first, p.x > c.x) << "east is right";
    }
    if (std::abs(p.z - c.z) > 3) {
      EXPECT_EQ(parking.second<first.second, p.z> c.z) << "north is up";
    }
  }
}

}  // namespace
}  // namespace vm
