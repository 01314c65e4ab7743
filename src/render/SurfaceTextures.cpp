/*
 * Computes six tiling layers texel by texel, each from a function that maps a position in 0..1 to
 * a brightness factor. `make` runs the functions in a fixed order and packs the factors as opaque
 * grey RGBA. The random look comes from hashing lattice coordinates with fixed seeds, so the same
 * size gives the same bytes each time.
 */
#include "render/SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vm {

namespace {

/// A repeatable pseudo-random value in 0..1 for a lattice point.
float lattice(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow by definition, which keeps the hash repeatable for
  // negative coordinates too.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

/// Smooth value noise that wraps every `period` lattice cells, so a layer tiles without seams.
float noise(float u, float v, int period, int seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // This easing has zero slope at both ends of a cell, so no creases show along the lattice lines.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int ix, int iy) {
    // In C++ the remainder of a negative number is negative, hence the added period: with period
    // 4, -1 becomes 3. Index 4 becomes 0, which joins the right edge to the left.
    return lattice(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
  };
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

/// Distance (in texture units) from a joint line of a grid of `cells` cells.
float jointDistance(float t, int cells) {
  // With 4 cells, t = 0.26 gives f = 1.04, which is 0.04 of a cell from the line at 1, so the
  // result is 0.01.
  const float f = t * static_cast<float>(cells);
  return std::abs(f - std::round(f)) / static_cast<float>(cells);
}

float asphalt(float u, float v) {
  const float grain = noise(u, v, 128, 1) - 0.5f;
  // About 7% of the cells in a 256 by 256 grid pass the threshold and become light specks.
  const float speck = lattice(static_cast<int>(u * 256), static_cast<int>(v * 256), 2) > 0.93f ? 0.18f : 0;
  const float wear = noise(u, v, 4, 3) - 0.5f;
  return 0.92f + grain * 0.22f + speck + wear * 0.16f;
}

float concrete(float u, float v) {
  const float mottle = noise(u, v, 8, 4) - 0.5f;
  const float fine = noise(u, v, 96, 5) - 0.5f;
  const float joint = std::min(jointDistance(u, 2), jointDistance(v, 2)) < 0.004f ? -0.25f : 0;
  return 1.0f + mottle * 0.14f + fine * 0.08f + joint;
}

float pavement(float u, float v) {
  // Columns and rows run from 0 to 3, so a factor of 7 gives each of the 16 slabs its own number
  // and thus one even shade.
  const int cell = static_cast<int>(u * 4) * 7 + static_cast<int>(v * 4);
  const float slab = (lattice(cell, 0, 6) - 0.5f) * 0.12f;
  const float joint = std::min(jointDistance(u, 4), jointDistance(v, 4)) < 0.006f ? -0.35f : 0;
  return 1.0f + slab + (noise(u, v, 64, 7) - 0.5f) * 0.1f + joint;
}

// Moving a whole tile along u or v adds 8 to the scaled sum, a multiple of the pattern's length of
// 2, so the bands meet across tile edges.
float hazard(float u, float v) {
  // Diagonal bands, light and dark, eight to a tile.
  const float band = std::fmod((u + v) * 8.0f, 2.0f);
  return band < 1.0f ? 1.0f : 0.12f;
}

float tyre(float u, float v) {
  const float groove = std::abs(std::fmod(v * 32.0f, 1.0f) - 0.5f) < 0.12f ? 0.6f : 1.0f;
  return groove * (0.95f + (noise(u, v, 32, 8) - 0.5f) * 0.1f);
}

}  // namespace

std::vector<std::uint8_t> SurfaceTextures::make(int size) {
  const std::function<float(float, float)> layers[kLayers] = {
      [](float, float) { return 1.0f; }, asphalt, concrete, pavement, hazard, tyre};
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(size) * size * 4 * kLayers);
  std::size_t i = 0;
  for (const auto& layer : layers)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Sampling at texel centres keeps both coordinates strictly between 0 and 1, so the cell
        // numbers computed from them stay within their grids.
        const float factor = layer((static_cast<float>(x) + 0.5f) / size, (static_cast<float>(y) + 0.5f) / size);
        const auto value = static_cast<std::uint8_t>(std::clamp(factor * 128.0f, 0.0f, 255.0f));
        for (int c = 0; c < 3; ++c) texels[i++] = value;
        texels[i++] = 255;
      }
  return texels;
}

}  // namespace vm
