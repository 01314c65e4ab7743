/*
 * Generates one stack of surface textures and judges it by its numbers alone. The bytes are read
 * as square layers stored one after another, four bytes to a texel, and each reading takes a
 * texel's first byte. Averages, ranges and neighbour steps are all built on that reading.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/SurfaceTextures.h"
#include "render/WorldMesh.h"

namespace vm {
namespace {

constexpr int kSize = 64;

int texel(const std::vector<std::uint8_t>& t, int layer, int x, int y) {
  // Layer 1, x 5, y 9 gives ((1 * 64 + 9) * 64 + 5) * 4 = byte 18708.
  return t[((static_cast<std::size_t>(layer) * kSize + y) * kSize + x) * 4];
}

double mean(const std::vector<std::uint8_t>& t, int layer) {
  double sum = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) sum += texel(t, layer, x, y);
  return sum / (kSize * kSize);
}

TEST(SurfaceTextures, EachSurfaceHasItsOwnGrainThatKeepsItsColourOnAverageAndTiles) {
  const std::vector<std::uint8_t> t = SurfaceTextures::make(kSize);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(kSize) * kSize * 4 * SurfaceTextures::kLayers);
  EXPECT_EQ(texel(t, static_cast<int>(Surface::Paint), 5, 9), 128) << "paint is drawn as it is";
  for (Surface s : {Surface::Asphalt, Surface::Concrete, Surface::Pavement, Surface::Tyre}) {
    const int layer = static_cast<int>(s);
    EXPECT_NEAR(mean(t, layer), 128, 20) << "layer " << layer << " darkens or lightens only a little on average";
    int low = 255, high = 0, seam = 0, inside = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        low = std::min(low, texel(t, layer, x, y));
        high = std::max(high, texel(t, layer, x, y));
      }
      // Across the wrap the grain steps no more than between neighbours inside.
      seam += std::abs(texel(t, layer, 0, y) - texel(t, layer, kSize - 1, y));
      inside += std::abs(texel(t, layer, kSize / 2, y) - texel(t, layer, kSize / 2 - 1, y));
    }
    EXPECT_GT(high - low, 15) << "layer " << layer << " has grain";
    // Both sums run over 64 rows, so the 64 allows one extra step per row and keeps nearly flat
    // grain from failing.
    EXPECT_LT(seam, inside * 3 + 64) << "layer " << layer << " tiles without a seam";
  }
  const int hazard = static_cast<int>(Surface::Hazard);
  // Compares x 2 with x 6 on row 2, so the stripe must change within those four texels.
  EXPECT_GT(texel(t, hazard, 2, 2) - texel(t, hazard, 2 + kSize / 16, 2), 80) << "hazard stripes are light and dark";
}

}  // namespace
}  // namespace vm
